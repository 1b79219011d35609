// Every book the game server ships has a cover the book views can show and a board screen the lobby can
// load, and the board screen carries the book panel.
#include "app/GameSetup.h"
#include "platform/assets/Addressables.h"
#include "platform/core/FileSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/json/JsonBinding.h"
#include "quests/books/BookPanelView.h"
#include "quests/books/BookView.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace Platform::Engine;
using namespace Quillmoor::Fablegrove;

namespace {

// The fixture is built anew for each test, so the templates and scenes are registered before the
// test body looks anything up.
class BookCoversTest : public Platform::Testing::EngineTest {
protected:
    BookCoversTest() { Fablegrove::App::RegisterTemplatesAndScenes(); }
};

TEST_F(BookCoversTest, EveryShippedBookHasACoverWithItsBarAndButtonAndABoardScreen) {
    std::string error;
    const auto text = Platform::Core::ReadWholeFile(std::filesystem::path(FG_ASSETS_DIR) / "server/books.json", error);
    ASSERT_TRUE(text) << error;
    const auto shipped = Platform::Json::Parse(*text);
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(shipped.at("books").empty());
    for (const auto& book : shipped.at("books")) {
        const auto address = book.value("bookAsset", std::string());
        // Asserted rather than expected, because the lines below fetch this template and follow
        // the pointer to its cover; a failure ends the test before that.
        ASSERT_TRUE(Platform::Assets::Addressables::Catalogue().Contains(address)) << address;
        const auto* cover = Templates::Get(address).GetComponent<Books::BookView>();
        ASSERT_NE(cover, nullptr) << address;
        EXPECT_NE(cover->Progress.Get(), nullptr) << address;
        EXPECT_NE(cover->Button.Get(), nullptr) << address;
        // Only expected, so the remaining books are still checked after a missing screen.
        const auto screen = book.value("mergeScreenAsset", std::string());
        EXPECT_TRUE(Platform::Assets::Addressables::Catalogue().Contains(screen)) << screen;
    }
    // Looks at the app's one fixed merge screen, not at each book's own, and wants exactly one
    // panel: a duplicate fails just as a missing one does.
    EXPECT_EQ(
        Templates::Get(Fablegrove::App::MergeScreenAddress).GetComponentsInChildren<Books::BookPanelView>(true).size(),
        1u);
}

} // namespace
