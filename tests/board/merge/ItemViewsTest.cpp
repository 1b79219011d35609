/*
 * One view, copied from a detached template, is bound to three items in turn, so a row starts from
 * what the row before left on it. After a bind the fixture steps frames until the icon load has
 * ended, and then the icon, name and count are compared with the row.
 */
#include "board/merge/ItemValue.h"
#include "board/merge/ItemValueView.h"
#include "tests/board/merge/ItemViewsTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

using Platform::Engine::GameObject;

TEST_F(ItemViewsTest, AnItemValueShowsItsItemsIconAndNameAndItsCountOnlyAboveOne) {
    const auto templateObject = GameObject::CreateDetached("ItemValue");
    AddItemView<ItemValueView>(*templateObject);
    auto& view = *instantiator->InstantiatePrefab(*templateObject).GetComponent<ItemValueView>();

    const struct {
        const char* id;
        int count;
        bool iconShown;
        const char* name;
        bool countShown;
    } cases[] = {
        {"bomb", 1, true, "Bomb", false},
        {"rocket", 2, true, "Rocket", true},
        // No configuration: no icon, the name as it was.
        {"unknown", 3, false, "Rocket", true},
    };
    Platform::Testing::LogCapture log;
    for (const auto& c : cases) {
        const auto item = std::make_shared<ItemValue>(c.id, c.count);
        view.SetData(item);
        LoadIcons();
        EXPECT_EQ(view.Item(), item) << c.id;
        EXPECT_EQ(view.Icon->Sprite != nullptr, c.iconShown) << c.id;
        EXPECT_EQ(view.NameText->Value, c.name) << c.id;
        // The text is written even for a count of 1; what changes is whether its layer is active.
        EXPECT_EQ(view.CountText->Value, std::to_string(c.count)) << c.id;
        EXPECT_EQ(view.CountLayer->ActiveSelf(), c.countShown) << c.id;
    }
    // One bind of "unknown" gives one line, with no repeat in the frames stepped afterwards.
    EXPECT_EQ(log.Count("Failed to find item config: unknown"), 1u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
