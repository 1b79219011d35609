// The board's debug panel: its reset and a spawn per bonus-level item and booster of the catalogue.
#include "economy/merge/MergeServiceDebugger.h"
#include "platform/debugpanel/DebugPanel.h"
#include "tests/economy/merge/BoardServicesFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

// Runs the debugger as a component over the board and journal of the shared fixture. The panel is
// one instance reached through Instance(), so it is made for each test and destroyed after it.
class MergeServiceDebuggerTest : public BoardServicesTest {
protected:
    MergeServiceDebuggerTest() {
        // The panel has to exist before the component, whose options are read back from it, and a
        // first frame runs before a test looks for them.
        Platform::DebugPanel::DebugPanel::Create();
        container.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(container));
        auto& object = Platform::Engine::GameObject::Create("Debug");
        container.Resolve<Platform::Di::Instantiator>()->InstantiateComponent<MergeServiceDebugger>(object);
        Step();
    }
    ~MergeServiceDebuggerTest() override { Platform::DebugPanel::DebugPanel::Destroy(); }

    static std::vector<std::string> Offered() {
        std::vector<std::string> names;
        for (const auto& option : Platform::DebugPanel::DebugPanel::Instance()->Options()) {
            if (option->Category() == "Merge") {
                names.push_back(option->Name());
            }
        }
        return names;
    }
    static void Press(const std::string& name) {
        Platform::DebugPanel::DebugPanel::Instance()->FindOption(name, "Merge")->Invoke();
    }
};

TEST_F(MergeServiceDebuggerTest, TheBonusLevelsAndBoostersOfTheCatalogueCanBeSpawnedBesideTheReset) {
    auto offered = Offered();
    // The order in which the panel holds its options is no part of the expectation.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"ResetState", "multiplier", "potions", "purifier0", "purifier1",
                                                 "purifier2", "separator"}));
    Press("potions");
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].rfind("drop ", 0), 0u) << "a recorded drop";
    Press("ResetState");
    StepFrames(2);
    EXPECT_EQ(Records().back(), "reset");
}

TEST_F(MergeServiceDebuggerTest, ANewConfigurationOffersItsNewIdsAndRefusesTheOnesOfferedAlready) {
    // Replacing zero characters at the chest entry inserts orangery in front of it and leaves the
    // rest of the catalogue alone.
    model->UpdateConfig(ReadMergeConfig(std::string(BoardCatalogue).replace(
        std::string(BoardCatalogue).find(R"({"id": "chest")"), 0, R"({"id": "orangery", "type": "gameBonusLevel"}, )")));
    const auto offered = Offered();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "orangery"), offered.end());
    // The seven options from the start and orangery make 8. The reset is not added again, so the
    // six refusals are the six catalogue ids offered before.
    EXPECT_EQ(offered.size(), 8u);
    EXPECT_EQ(log.Count("Failed to add debug option: "), 6u) << "one per id offered before";
}

TEST_F(MergeServiceDebuggerTest, ASpawnOnAFullBoardDoesNothingAndRecordsNothing) {
    for (int cell = 0; cell < 36; ++cell) {
        Place(cell, "stone_3");
    }
    // Emptied after the 36 cells are filled, so that whatever is recorded below comes from the
    // press.
    journal.clear();
    Press("multiplier");
    EXPECT_TRUE(Records().empty());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
