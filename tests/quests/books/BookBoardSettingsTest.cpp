// What the active book hands the board: the drop machine's price and variants, whose chains become the
// board's active chains, and the field keeper's rules; settings that do not read leave the defaults.
#include "economy/fieldkeeper/FieldKeeperRecords.h"
#include "quests/books/BookBoardSettings.h"
#include "tests/economy/merge/BoardServicesFixture.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Books::Testing {
namespace {

class BookBoardSettingsTest : public Merge::Testing::BoardServicesTest {
protected:
    static std::shared_ptr<const Platform::Json::JsonValue> Json(std::string_view text) {
        return std::make_shared<const Platform::Json::JsonValue>(Platform::Json::Parse(text));
    }
    // The weight the keeper gives a machine drop of one flower seed of weight 10.
    int MachineWeight() {
        const auto variants = Platform::Json::Deserialize<Merge::ItemDropVariantList>(
            R"([{"weight":10,"dropState":{"id":"flower_1"}}])");
        const auto adjusted =
            keeper->ApplyToMachineDrop(FieldKeeper::DropVariantList(variants.begin(), variants.end()));
        return adjusted.front()->Weight();
    }
    std::vector<std::string> ActiveChains() const {
        std::vector<std::string> ids;
        for (const auto& group : model->ActiveGroups()) {
            ids.push_back(group->Id());
        }
        return ids;
    }

    BookBoardSettings settings{machineModel, machine, keeper};
};

TEST_F(BookBoardSettingsTest, TheBooksPriceVariantsAndRulesReachTheMachineTheBoardAndTheKeeper) {
    settings.SetDropMachineConfig(Json(R"({"energyPrice": 3})"));
    settings.SetDropVariants(Platform::Json::Deserialize<Merge::ItemDropVariantList>(
        R"([{"weight":5,"dropState":{"id":"stone_1"}},{"weight":4,"dropState":{"id":"flower_1"}},
            {"weight":1,"dropState":{"id":"tonic"}}])"));
    settings.SetFieldKeeperConfig(Json(
        R"({"rules":[{"locationFilter":"dropMachine","effect":{"type":"AdjustWeightByFactor","weightFactor":300}}]})"));
    EXPECT_EQ(machineModel->EnergyPrice(), 3);
    EXPECT_EQ(ActiveChains(), (std::vector<std::string>{"stone", "flower"})) << "the chains of its plain items";
    EXPECT_EQ(MachineWeight(), 30);

    // The next book carries none: the machine's defaults and no reweighting.
    settings.SetDropMachineConfig(nullptr);
    settings.SetFieldKeeperConfig(nullptr);
    EXPECT_EQ(machineModel->EnergyPrice(), 0);
    EXPECT_EQ(MachineWeight(), 10);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

TEST_F(BookBoardSettingsTest, SettingsThatDoNotReadLeaveTheDefaultsAndAreLogged) {
    settings.SetDropMachineConfig(Json(R"({"energyPrice": 3})"));
    settings.SetDropMachineConfig(Json(R"({"energyPrice": "three"})"));
    settings.SetFieldKeeperConfig(Json(R"({"rules": "none"})"));
    EXPECT_EQ(machineModel->EnergyPrice(), 0);
    EXPECT_EQ(MachineWeight(), 10);
    EXPECT_TRUE(log.Contains("The active book's drop machine settings do not read"));
    EXPECT_TRUE(log.Contains("The active book's field keeper rules do not read"));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Books::Testing
