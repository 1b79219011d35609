// The quests' debug panel and the installers of the quests and the books.
#include "board/merge/MergeModel.h"
#include "economy/balance/BalanceModel.h"
#include "economy/hud/HudModel.h"
#include "economy/quest/IQuestScenarioService.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/Installer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "presentation/dialogs/IDialogService.h"
#include "quests/books/BookInstaller.h"
#include "quests/books/BookModel.h"
#include "quests/books/BookNetworkService.h"
#include "quests/books/BookService.h"
#include "quests/books/BookshelfDialogView.h"
#include "quests/quest/QuestMonoInstaller.h"
#include "quests/quest/QuestNetworkService.h"
#include "quests/quest/QuestServiceDebugger.h"
#include "tests/flow/network/FeatureInstallers.h"
#include "tests/framework/common/bases/ProjectContextTest.h"
#include "tests/quests/quest/QuestTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest::Testing {
namespace {

using Platform::DebugPanel::DebugPanel;
using Platform::Engine::GameObject;

// Adds an instantiator over the test's container to the quest service setup, so that the debugger
// component is created with its dependencies injected from there.
class QuestServiceDebuggerTest : public QuestServiceTest {
protected:
    QuestServiceDebuggerTest()
        : QuestServiceTest([](Platform::Di::DiContainer& container) {
              container.Bind<Platform::Di::Instantiator>().FromInstance(
                  std::make_shared<Platform::Di::Instantiator>(container));
          }) {
        // The panel is one shared instance that has to exist before the debugger adds its options.
        // Destroying it after each test keeps options from leaking into the next, and happens
        // while the container of the base fixture is still alive.
        DebugPanel::Create();
    }
    ~QuestServiceDebuggerTest() override { DebugPanel::Destroy(); }

    // Creates the component on a game object of its own and steps one frame, so that it has
    // started and its fixed options are on the panel when this returns.
    QuestServiceDebugger& StartDebugger() {
        auto& debugger = container.Resolve<Platform::Di::Instantiator>()->InstantiateComponent<QuestServiceDebugger>(
            GameObject::Create("Debug"));
        Step();
        return debugger;
    }
    // Lists the names in the panel's own order and from all groups, so the comparisons also catch
    // stale or doubled options.
    static std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const auto& option : DebugPanel::Instance()->Options()) {
            names.push_back(option->Name());
        }
        return names;
    }
};

TEST_F(QuestServiceDebuggerTest, TheItemOptionsFollowTheQuestListAndSpawnWithTheChosenModifier) {
    auto& debugger = StartDebugger();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ResetState", "SpawnQuestItems", "Item Modifier"})) << "no list yet";

    // Both quests want flower_1, yet it gets a single option; the items appear in the order in
    // which the goals first name them.
    service->UpdateData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_1","count":1},{"id":"stone_1","count":1}]},
                                        {"id":2,"goals":[{"id":"flower_1","count":2}]}])"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ResetState", "SpawnQuestItems", "Item Modifier", "flower_1", "stone_1"}));
    // A new list replaces the item options: flower_1 and stone_1 disappear, while the three fixed
    // ones stay in front.
    service->UpdateData(ReadQuests(R"([{"id":3,"goals":[{"id":"tea_1","count":1}]}])"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ResetState", "SpawnQuestItems", "Item Modifier", "tea_1"}));

    // The modifier is set before the options are invoked, as it applies to the spawns that follow.
    // The tea_1 option spawns one item and SpawnQuestItems one more for the only goal, which makes
    // the two spawns checked below.
    debugger.SetItemModifier(Merge::ItemModifier::Locked);
    DebugPanel::Instance()->FindOption("tea_1", "Quest")->Invoke();
    DebugPanel::Instance()->FindOption("SpawnQuestItems", "Quest")->Invoke();
    ASSERT_EQ(board->spawns.size(), 2u);
    for (const auto& spawn : board->spawns) {
        EXPECT_EQ(spawn.itemId, "tea_1");
        EXPECT_EQ(spawn.modifier, Merge::ItemModifier::Locked);
    }

    // The answer has to be in place before the reset is invoked, because the list the reset brings
    // back is taken from it and rebuilds the options.
    network->answer = ReadQuests(R"([{"id":4,"goals":[{"id":"wood_1","count":1}]}])");
    DebugPanel::Instance()->FindOption("ResetState", "Quest")->Invoke();
    EXPECT_EQ(Shown().back(), "wood_1") << "the reset's list";
}

// Sets up a project context with the shared foundations, the features these installers rely on,
// and then the installers of the quests and the books. Each test loads it with its own production
// flag.
class QuestInstallerTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    QuestInstallerTest() {
        RegisterProjectContext([](GameObject& root, Platform::Di::ProjectContext& context) {
            context.Installers.push_back(std::make_shared<QuestFoundationsInstaller>());
            Network::Testing::AddFeatureFoundations(root);
            root.AddComponent<QuestMonoInstaller>();
            root.AddComponent<Books::BookInstaller>();
        });
    }
};

TEST_F(QuestInstallerTest, ProductionBindsTheQuestsAndTheBooksOnTheRealServer) {
    auto& project = Load(true);
    // Classes and interfaces are listed in pairs, each class followed by the interface it is
    // expected to be bound to.
    ExpectFeatureBindings<QuestService, IQuestService, QuestModel, IQuestModel, QuestNetworkService,
                          IQuestNetworkService>(project);
    ExpectFeatureBindings<Books::BookService, Books::IBookService, Books::BookModel, Books::IBookModel,
                          Books::BookNetworkService, Books::IBookNetworkService>(project);
    // The board's view of the quests must be the same QuestModel object, not a second one with its
    // own state. The cast gives the address of that base within the model, which is what the
    // resolved interface points to.
    EXPECT_EQ(project.Resolve<Merge::IItemApplicationModel>().get(),
              static_cast<Merge::IItemApplicationModel*>(project.Resolve<QuestModel>().get()));
    // Showing the dialog goes further than checking a binding: it also needs the view to be found
    // and created.
    auto bookshelf = project.Resolve<Dialogs::IDialogService>()->ShowDialog<Books::BookshelfDialogView>();
    ASSERT_NE(bookshelf, nullptr) << "the bookshelf is registered under its address";
}

// The same installers run with the flag off and must leave all six interfaces unbound, so that
// they don't clash with another set of bindings.
TEST_F(QuestInstallerTest, OutsideProductionNeitherIsBound) {
    ExpectNothingBound<IQuestService, IQuestModel, IQuestNetworkService, Books::IBookService, Books::IBookModel,
                       Books::IBookNetworkService>(Load(false));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Quest::Testing
