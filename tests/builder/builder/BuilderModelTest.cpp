/*
 * Drives a BuilderModel with configurations and states parsed from JSON, and checks which location
 * becomes current, which completion flags change and which events are raised. The fixture
 * subscribes to both model events before a test body runs and appends them to one list of strings,
 * so a test can compare the kind and the order of events at once. Tests load data through SetData,
 * usually clear that list to drop the load's own "data" entry, and then call UpdateState,
 * UpdateBlockState or ResetState. Flags are read back through lookups that end in the model's own
 * blocks.
 */
#include "builder/builder/BuilderModel.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "tests/builder/builder/BuilderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {
namespace {

using Platform::Core::ConsoleLevel;

// Names one of the three forest blocks that ForestFlags reads, so a first merge of it turns
// exactly one flag.
constexpr const char* TentBuilt = R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}})";
// Sets the reward flag as well as the blocks, because a location that is built but not collected
// stays current when the model chooses for itself.
constexpr const char* ForestBuiltAndCollected = R"({"id":"forest","isRewardCollected":true,"milestones":{
    "camp":{"blocks":{"tent":{"isCompleted":true},"fire":{"isCompleted":true}}},
    "bridge":{"blocks":{"planks":{"isCompleted":true}}}}})";

class BuilderModelTest : public ::testing::Test {
protected:
    // Both handlers write to the same list, so a DataChanged and a BlockCompleted can be told
    // apart and their order is kept; a block entry carries the id, as in "block fire".
    BuilderModelTest() {
        _dataChanged = model.DataChanged.Subscribe([this] { events.push_back("data"); });
        _blockCompleted = model.BlockCompleted.Subscribe(
            [this](const std::shared_ptr<const IBlock>& block) { events.push_back("block " + block->Id()); });
    }

    // Takes a whole builder state, while UpdateState takes the state of one location; Active turns
    // the second form into the first.
    void SetData(const std::string& state, const char* config = TwoLocations) {
        model.SetData(ReadConfig(config), ReadState(state.c_str()));
    }
    // Wraps a location state: {"id":"lake"} becomes {"activeLocation":{"id":"lake"}}.
    static std::string Active(const char* locationState) {
        std::string state = R"({"activeLocation":)";
        state += locationState;
        state += "}";
        return state;
    }
    std::string Current() const { return model.CurrentLocation() ? model.CurrentLocation()->Id() : "<none>"; }
    // Callers dereference the result at once, so the three names must exist in the loaded
    // configuration. The && chain stops at the first miss, which keeps l and m from being used
    // while they are null.
    std::shared_ptr<Block> BlockOf(const char* location, const char* milestone, const char* block) const {
        std::shared_ptr<Location> l;
        std::shared_ptr<Milestone> m;
        std::shared_ptr<Block> b;
        EXPECT_TRUE(model.TryGetLocation(location, l) && l->TryGetMilestone(milestone, m) && m->TryGetBlock(block, b));
        return b;
    }
    // The order is tent, fire, planks, reward. The last entry is read from the current location
    // and not from forest by name, so it speaks of forest only while forest is current.
    std::vector<bool> ForestFlags() const {
        return {BlockOf("forest", "camp", "tent")->IsCompleted(), BlockOf("forest", "camp", "fire")->IsCompleted(),
                BlockOf("forest", "bridge", "planks")->IsCompleted(), model.CurrentLocationRecord()->IsRewardCollected()};
    }

    Platform::Testing::LogCapture log;
    BuilderModel model;
    std::vector<std::string> events;

private:
    // Declared after events and model, so the subscriptions are destroyed before the list and the
    // model that their handlers depend on.
    Platform::Core::Subscription _dataChanged;
    Platform::Core::Subscription _blockCompleted;
};

TEST_F(BuilderModelTest, WithoutAnActiveLocationTheFirstOneIsCurrent) {
    SetData("{}");
    EXPECT_EQ(Current(), "forest");
    EXPECT_EQ(events, std::vector<std::string>{"data"});
    EXPECT_TRUE(model.IsFirstLocation());
    EXPECT_EQ(model.NextLocation()->Id(), "lake");
    EXPECT_EQ(model.Locations().size(), 2u);
    EXPECT_TRUE(log.Lines().empty()) << "an absent id is not looked up";
}

// The unknown location deliberately uses camp and tent, names that forest has too. If its state
// were merged into the fallback location, ForestFlags would begin with true and end with true.
TEST_F(BuilderModelTest, AnUnknownLocationIsLoggedAndFallsBackWithoutCopyingAnything) {
    SetData(R"({"activeLocation":{"id":"castle","isRewardCollected":true,
                 "milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}}})");
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to get location: castle"), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Current(), "forest");
    EXPECT_EQ(ForestFlags(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(events, std::vector<std::string>{"data"});

    // The fallback announces its choice even when it stays the same.
    model.UpdateState(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"data", "data"}));
}

// Four merges go into one forest and three are announced. The flags run from none, to tent, to
// tent again with no event, to tent and fire, and finally to fire alone.
TEST_F(BuilderModelTest, AKnownStateIsMergedAndAnnouncedOnlyWhenSomethingChanged) {
    SetData(R"({"activeLocation":{"id":"forest"}})");
    events.clear();

    const auto tent = ReadLocationState(TentBuilt);
    model.UpdateState(tent.get());
    EXPECT_EQ(events, std::vector<std::string>{"data"}) << "one block differs: no BlockCompleted";
    EXPECT_EQ(ForestFlags(), (std::vector<bool>{true, false, false, false}));

    model.UpdateState(tent.get());
    EXPECT_EQ(events, std::vector<std::string>{"data"}) << "the same state again changes nothing";

    // Milestones and blocks the state does not name keep their flags; names the location lacks are ignored.
    const auto partial = ReadLocationState(R"({"id":"forest","milestones":{
        "camp":{"blocks":{"fire":{"isCompleted":true},"chimney":{"isCompleted":true}}},
        "tower":{"blocks":{"bell":{"isCompleted":true}}}}})");
    // Cleared so that the check below speaks of this merge alone. Neither the unknown chimney nor
    // the unknown tower may leave an error line, unlike the same kind of miss in UpdateBlockState.
    log.Clear();
    model.UpdateState(partial.get());
    EXPECT_EQ(ForestFlags(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(log.Lines().empty());

    // A state can also take a flag back.
    const auto undone = ReadLocationState(R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{}}}}})");
    // An entry without isCompleted reads as false, so naming a block with {} clears it, while
    // leaving the block out keeps its flag: tent goes back to false and fire stays true.
    model.UpdateState(undone.get());
    EXPECT_EQ(ForestFlags(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(events, (std::vector<std::string>{"data", "data", "data"}));
}

TEST_F(BuilderModelTest, NamingAnotherLocationMakesItCurrentAndLeavesTheOthersFlags) {
    SetData(Active(TentBuilt));
    events.clear();
    const auto lake = ReadLocationState(R"({"id":"lake"})");
    // The merge touches the named location only, so forest's tent keeps its flag. The event comes
    // from the change of current location, which is a trigger separate from a changed flag.
    model.UpdateState(lake.get());
    EXPECT_EQ(Current(), "lake");
    EXPECT_EQ(events, std::vector<std::string>{"data"}) << "a new current location, though no flag changed";
    EXPECT_TRUE(BlockOf("forest", "camp", "tent")->IsCompleted());
    EXPECT_FALSE(model.IsFirstLocation());
    EXPECT_EQ(model.NextLocation(), nullptr);
}

TEST_F(BuilderModelTest, UpdateBlockStateRaisesBlockCompletedOnlyForAChange) {
    SetData("{}");
    events.clear();
    model.UpdateBlockState("forest", "camp", "fire", true);
    EXPECT_EQ(events, std::vector<std::string>{"block fire"});
    EXPECT_TRUE(BlockOf("forest", "camp", "fire")->IsCompleted());
    // The flag is already true, so the second call raises nothing. This path also raises no
    // DataChanged in the first call, which leaves "block fire" as the sole entry.
    model.UpdateBlockState("forest", "camp", "fire", true);
    EXPECT_EQ(events, std::vector<std::string>{"block fire"});

    struct Case {
        const char* location;
        const char* milestone;
        const char* block;
        const char* error;
    };
    // Each row has one wrong name, at the location, milestone or block level in turn. Exactly one
    // error line per row shows that the lookup stops at its first miss.
    const std::vector<Case> cases = {
        {"castle", "camp", "fire", "Failed to get location: castle"},
        {"forest", "tower", "fire", "Failed to get milestone: tower"},
        {"forest", "camp", "roof", "Failed to get block: roof"},
    };
    for (const auto& c : cases) {
        log.Clear();
        model.UpdateBlockState(c.location, c.milestone, c.block, true);
        EXPECT_EQ(log.Count(ConsoleLevel::Error), 1u) << c.error;
        EXPECT_EQ(log.Count(c.error), 1u) << c.error;
    }
    EXPECT_EQ(events, std::vector<std::string>{"block fire"});
}

TEST_F(BuilderModelTest, WhenEverythingIsBuiltAndCollectedTheLastLocationStays) {
    constexpr const char* LakeBuiltAndCollected =
        R"({"id":"lake","isRewardCollected":true,"milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}}})";
    SetData("{}");
    // UpdateState takes a plain pointer; the temporary that owns the state lives until the end of
    // this statement, which is long enough for the call.
    model.UpdateState(ReadLocationState(ForestBuiltAndCollected).get());
    model.UpdateState(ReadLocationState(LakeBuiltAndCollected).get());
    // A null state asks the model to choose for itself. Forest and lake are both finished, so
    // there is no open location to prefer and the last one is kept.
    model.UpdateState(nullptr);
    EXPECT_EQ(Current(), "lake");
    EXPECT_EQ(model.NextLocation(), nullptr);
    EXPECT_FALSE(model.IsFirstLocation());

    // With a single location it is the first one too.
    SetData(Active(LakeBuiltAndCollected), R"({"locations":[{"id":"lake","milestones":[{"id":"dock","blocks":[{"id":"pier"}]}]}]})");
    model.UpdateState(nullptr);
    EXPECT_EQ(Current(), "lake");
    EXPECT_EQ(model.NextLocation(), nullptr);
    EXPECT_TRUE(model.IsFirstLocation());
}

TEST_F(BuilderModelTest, ABuiltButUncollectedLocationStaysCurrent) {
    SetData("{}");
    const auto built = ReadLocationState(R"({"id":"forest","milestones":{
        "camp":{"blocks":{"tent":{"isCompleted":true},"fire":{"isCompleted":true}}},
        "bridge":{"blocks":{"planks":{"isCompleted":true}}}}})");
    model.UpdateState(built.get());
    // The reward flag is absent from the state and so still false. Completion alone must not let
    // the choice move on to lake, or the reward of forest would be passed over.
    model.UpdateState(nullptr);
    EXPECT_EQ(Current(), "forest") << "its reward is still to be collected";
}

TEST_F(BuilderModelTest, ResetClearsEveryFlagBeforeMergingTheState) {
    SetData("{}");
    const auto forest = ReadLocationState(ForestBuiltAndCollected);
    model.UpdateState(forest.get());
    const auto lake = ReadLocationState(R"({"id":"lake","milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}}})");
    model.UpdateState(lake.get());
    ASSERT_EQ(Current(), "lake");
    events.clear();

    // The flags of both locations are cleared, not just those of the current lake, and only then
    // is the fallback chosen. The change from lake to forest is announced once.
    model.ResetState(nullptr);
    EXPECT_EQ(Current(), "forest");
    EXPECT_EQ(ForestFlags(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(BlockOf("lake", "dock", "pier")->IsCompleted());
    EXPECT_EQ(events, std::vector<std::string>{"data"});

    // Naming the current location without setting a flag announces nothing, although flags were cleared.
    model.UpdateState(ReadLocationState(TentBuilt).get());
    events.clear();
    const auto reset = ReadState(R"({"activeLocation":{"id":"forest"}})");
    // The tent flag is cleared first, then a state without milestones is merged into the location
    // that is already current, so neither trigger for DataChanged is met. A listener cannot rely
    // on that event alone to notice a reset.
    model.ResetState(reset.get());
    EXPECT_FALSE(BlockOf("forest", "camp", "tent")->IsCompleted());
    EXPECT_TRUE(events.empty());
}

TEST_F(BuilderModelTest, SetDataNeedsBothRecordsAndReplacesTheLocationsWholesale) {
    // Either null throws before something is stored or announced: the model still has no current
    // location afterwards.
    EXPECT_THROW(model.SetData(nullptr, ReadState("{}")), Platform::Core::ArgumentNullException);
    EXPECT_THROW(model.SetData(ReadConfig(), nullptr), Platform::Core::ArgumentNullException);
    EXPECT_EQ(model.CurrentLocation(), nullptr);
    EXPECT_FALSE(model.IsFirstLocation());
    EXPECT_TRUE(events.empty());

    SetData(Active(TentBuilt));
    // Keeps the old location reachable across the next SetData, so the test can compare object
    // identity and read the old tent flag, which the replacement must not alter.
    const auto first = model.CurrentLocationRecord();
    SetData("{}");
    EXPECT_NE(model.CurrentLocationRecord(), first) << "the new configuration's own objects";
    EXPECT_FALSE(BlockOf("forest", "camp", "tent")->IsCompleted());
    EXPECT_TRUE(first->MilestoneRecords()[0]->BlockRecords()[0]->IsCompleted()) << "the old objects are dropped as they were";

    // An empty list is accepted, and leaves both the current and the next location null.
    SetData("{}", R"({"locations":[]})");
    EXPECT_EQ(model.CurrentLocation(), nullptr);
    EXPECT_EQ(model.NextLocation(), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Builder::Testing
