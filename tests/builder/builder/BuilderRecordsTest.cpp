/*
 * Checks the configuration and state records on their own, without a model or a service. The tests
 * cover which JSON is refused, how completion and counts follow from the block flags, what is
 * written back, and what a missed lookup returns and logs. Each test parses its own JSON, so flags
 * set in one do not reach another. Configuration flags start false after a read and are set
 * through UpdateState, either directly or through the two helpers that find a milestone and
 * complete its named blocks.
 */
#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderState.h"
#include "platform/core/Console.h"
#include "platform/json/Json.h"
#include "tests/builder/builder/BuilderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {
namespace {

using Platform::Core::ConsoleLevel;
using Platform::Json::JsonException;

// Uses EXPECT and not ASSERT, because a fatal GoogleTest assertion cannot be used in a function
// that returns a value. The location must exist, since found is dereferenced even after a failed
// expectation.
std::shared_ptr<Milestone> MilestoneOf(const BuilderConfig& config, const std::string& location,
                                       const std::string& milestone) {
    std::shared_ptr<Location> found;
    std::shared_ptr<Milestone> result;
    EXPECT_TRUE(config.TryGetLocation(location, found));
    EXPECT_TRUE(found->TryGetMilestone(milestone, result));
    return result;
}

// The milestone is const, yet its lookup hands out the shared Block, whose flag can still be
// changed. A failed ASSERT leaves this helper only: the calling test runs on with the remaining
// blocks not completed.
void Build(const Milestone& milestone, std::initializer_list<const char*> blocks) {
    for (const auto* id : blocks) {
        std::shared_ptr<Block> block;
        ASSERT_TRUE(milestone.TryGetBlock(id, block));
        block->UpdateState(true);
    }
}

TEST(BuilderRecordsTest, AnIdGivenTwiceInOneListOrAnEntryWithoutAnIdFailsTheWholeRead) {
    struct Case {
        const char* name;
        const char* json;
        const char* reason;
    };
    // An empty id counts as a missing one, and so does a null entry in a list. Each error names
    // the level at which the entry stands.
    const std::vector<Case> cases = {
        {"two locations", R"({"locations":[{"id":"a"},{"id":"a"}]})", "Duplicate location id: a"},
        {"two milestones of one location",
         R"({"locations":[{"id":"a","milestones":[{"id":"m"},{"id":"m"}]}]})", "Duplicate milestone id: m"},
        {"two blocks of one milestone",
         R"({"locations":[{"id":"a","milestones":[{"id":"m","blocks":[{"id":"b"},{"id":"b"}]}]}]})",
         "Duplicate block id: b"},
        {"a location without an id", R"({"locations":[{"asset":"x"}]})", "A location without an id"},
        {"an empty block id", R"({"locations":[{"id":"a","milestones":[{"id":"m","blocks":[{"id":""}]}]}]})",
         "A block without an id"},
        {"a null milestone", R"({"locations":[{"id":"a","milestones":[null]}]})", "A milestone without an id"},
    };
    for (const auto& c : cases) {
        // The message has to be inspected, so the exception is caught by hand; ADD_FAILURE is
        // reached only if the read did not throw.
        try {
            Platform::Json::Deserialize<BuilderConfig>(c.json);
            ADD_FAILURE() << c.name << " was read";
        } catch (const JsonException& error) {
            // Looks for the reason anywhere in the message, so text around it does not matter.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
        }
    }

    // Ids are unique per list only: two locations may both have a milestone "m".
    const auto config = ReadConfig(R"({"locations":[{"id":"a","milestones":[{"id":"m","blocks":[{"id":"b"}]}]},
                                                     {"id":"c","milestones":[{"id":"m","blocks":[{"id":"b"}]}]}]})");
    EXPECT_EQ(MilestoneOf(*config, "c", "m")->BlockRecords().size(), 1u);
}

// Completion means that no block is open, so a location without milestones and a milestone without
// blocks are complete from the start.
TEST(BuilderRecordsTest, CompletionAndCountsFollowTheBlocks) {
    const auto config = ReadConfig(R"({"locations":[
        {"id":"empty"},
        {"id":"two","milestones":[{"id":"open"},
                                  {"id":"m3","blocks":[{"id":"a"},{"id":"b"},{"id":"c"}]},
                                  {"id":"m2","blocks":[{"id":"d"},{"id":"e"}]}]}]})");
    std::shared_ptr<Location> empty;
    ASSERT_TRUE(config->TryGetLocation("empty", empty));
    EXPECT_TRUE(empty->IsCompleted());
    // Null here because there is no milestone at all. A location that has milestones gives its
    // last one once they are all complete, so callers need the null check for empty locations.
    EXPECT_EQ(empty->CurrentMilestone(), nullptr);
    EXPECT_EQ(empty->TotalBlocks(), 0);

    std::shared_ptr<Location> two;
    ASSERT_TRUE(config->TryGetLocation("two", two));
    EXPECT_TRUE(MilestoneOf(*config, "two", "open")->IsCompleted()) << "a milestone without blocks";
    // The three milestones hold 0 + 3 + 2 blocks. One block built in each of the last two gives 2
    // of 5, and building a, c and d completes the rest.
    EXPECT_EQ(two->TotalBlocks(), 5);
    EXPECT_EQ(two->CompletedBlocks(), 0);
    Build(*MilestoneOf(*config, "two", "m3"), {"b"});
    Build(*MilestoneOf(*config, "two", "m2"), {"e"});
    EXPECT_EQ(two->CompletedBlocks(), 2);
    EXPECT_FALSE(two->IsCompleted());
    Build(*MilestoneOf(*config, "two", "m3"), {"a", "c"});
    Build(*MilestoneOf(*config, "two", "m2"), {"d"});
    EXPECT_TRUE(two->IsCompleted());
}

TEST(BuilderRecordsTest, TheCurrentMilestoneIsTheFirstOpenOneElseTheLast) {
    struct Case {
        std::vector<const char*> built;
        const char* current;
    };
    // With only "second" built, "first" is still open and stays current: the search goes by list
    // order, not by progress. With all three built none is open, and the last is taken.
    const std::vector<Case> cases = {
        {{}, "first"},
        {{"first"}, "second"},
        {{"first", "second", "third"}, "third"},
        {{"second"}, "first"}, // out of order
    };
    for (const auto& c : cases) {
        // Read again for each case, because Build sets flags on the configuration's own objects
        // and they would carry over to the next row.
        const auto config = ReadConfig(R"({"locations":[{"id":"l","milestones":[
            {"id":"first","blocks":[{"id":"b"}]},{"id":"second","blocks":[{"id":"b"}]},
            {"id":"third","blocks":[{"id":"b"}]}]}]})");
        for (const auto* milestone : c.built) {
            Build(*MilestoneOf(*config, "l", milestone), {"b"});
        }
        ASSERT_NE(config->Locations()[0]->CurrentMilestone(), nullptr);
        EXPECT_EQ(config->Locations()[0]->CurrentMilestone()->Id(), c.current) << c.built.size() << " built";
    }
}

TEST(BuilderRecordsTest, TheClientFlagsAreNeverReadNorWritten) {
    // The JSON sets both flags to true, and both must still be false after the read.
    const auto config = ReadConfig(R"({"locations":[{"id":"l","isRewardCollected":true,"milestones":[
        {"id":"m","blocks":[{"id":"b","isCompleted":true,"buildPrice":{"type":"star","value":5}}]}]}]})");
    const auto& location = config->Locations()[0];
    EXPECT_FALSE(location->IsRewardCollected());
    EXPECT_FALSE(location->MilestoneRecords()[0]->BlockRecords()[0]->IsCompleted());

    location->UpdateState(true);
    location->MilestoneRecords()[0]->BlockRecords()[0]->UpdateState(true);
    // Both flags are true by now and neither is written. The asset that was absent from the input
    // comes out as an empty string, while the absent reward is left out.
    EXPECT_EQ(Platform::Json::Serialize(*config),
              R"({"locations":[{"id":"l","asset":"","milestones":[{"id":"m","blocks":[)"
              R"({"id":"b","buildPrice":{"type":"star","value":5}}]}]}]})");
}

TEST(BuilderRecordsTest, UpdateStateTellsWhetherTheFlagChanged) {
    const auto config = ReadConfig();
    const auto& location = config->Locations()[0];
    const auto& block = location->MilestoneRecords()[0]->BlockRecords()[0];
    // The result compares the old flag with the new one: false to true gives true, true to true
    // gives false. Taking a flag back, as in the last line of this test, counts as a change too.
    EXPECT_TRUE(block->UpdateState(true));
    EXPECT_FALSE(block->UpdateState(true));
    EXPECT_TRUE(block->IsCompleted());
    EXPECT_TRUE(location->UpdateState(true));
    EXPECT_FALSE(location->UpdateState(true));
    EXPECT_TRUE(location->UpdateState(false));
}

TEST(BuilderRecordsTest, AMissedLookupLogsOneErrorLineWithTheId) {
    const auto config = ReadConfig();
    const auto& location = config->Locations()[0];
    const auto& milestone = location->MilestoneRecords()[0];
    struct Case {
        const char* expected;
        std::function<bool()> lookup;
    };
    const std::vector<Case> cases = {
        {"Failed to get location: nowhere",
         [&] {
             std::shared_ptr<Location> found;
             // Is true if the call reports success or if it leaves an object behind, so a single
             // EXPECT_FALSE covers both halves of a miss.
             return config->TryGetLocation("nowhere", found) || found;
         }},
        {"Failed to get milestone: tower",
         [&] {
             std::shared_ptr<Milestone> found;
             return location->TryGetMilestone("tower", found) || found;
         }},
        {"Failed to get block: roof",
         [&] {
             // Goes through the overload that gives a read-only IBlock, while the successful
             // lookup at the end uses the one that gives a Block.
             std::shared_ptr<const IBlock> found;
             return milestone->TryGetBlock("roof", found) || found;
         }},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the lines of earlier misses out of the count.
        Platform::Testing::LogCapture log;
        EXPECT_FALSE(c.lookup()) << c.expected;
        ASSERT_EQ(log.Lines().size(), 1u) << c.expected;
        EXPECT_EQ(log.Count(ConsoleLevel::Error, c.expected), 1u) << log.Lines()[0].second;
    }
    std::shared_ptr<Block> fire;
    EXPECT_TRUE(milestone->TryGetBlock("fire", fire));
    EXPECT_EQ(fire->BuildPrice().Value(), 3);
    EXPECT_EQ((*fire->Reward()->Currency())[0], Balance::CurrencyValue(Balance::CurrencyType::Hard, 2));
}

// Missing keys become an empty map, a false flag or, for the active location, a null pointer.
TEST(BuilderRecordsTest, AStateHoldsOnlyWhatTheServerReports) {
    const auto state = ReadState(R"({"activeLocation":{"id":"forest"}})");
    ASSERT_NE(state->ActiveLocation, nullptr);
    EXPECT_TRUE(state->ActiveLocation->Milestones.empty());
    EXPECT_FALSE(state->ActiveLocation->IsRewardCollected);
    EXPECT_EQ(ReadState("{}")->ActiveLocation, nullptr);

    const auto full = ReadState(
        R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}},)"
        R"("isRewardCollected":false}})");
    EXPECT_TRUE(full->ActiveLocation->Milestones.find("camp")->second.Blocks.find("tent")->second.IsCompleted);
    // Unlike the configuration, a state does write its flag, and it writes empty milestones and
    // false explicitly instead of leaving them out.
    EXPECT_EQ(Platform::Json::Serialize(LocationState("lake")), R"({"id":"lake","milestones":{},"isRewardCollected":false})");
}

} // namespace
} // namespace Quillmoor::Fablegrove::Builder::Testing
