#pragma once

#include "board/merge/ItemState.h"
#include "board/merge/MergeModel.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/core/DateTime.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove::Merge::Testing {

// A board model on a fresh data folder with a game clock the test moves, its log captured.
class MergeModelFixture : public ::testing::Test {
protected:
    static inline const Platform::Core::DateTime Start =
        Platform::Core::DateTime(2024, 5, 1, 9, 0, 0, Platform::Core::DateTimeKind::Utc);

    MergeModelFixture() {
        storage->Initialize();
        model->Initialize();
    }
    ~MergeModelFixture() override { model->Dispose(); }

    void Configure(std::string_view json) { model->UpdateConfig(ReadMergeConfig(json)); }

    // A new item of `id`, not yet on any board.
    static std::shared_ptr<ItemState> Item(const std::string& id, ItemModifier modifier = ItemModifier::None,
                                           std::int32_t level = 0) {
        auto item = std::make_shared<ItemState>();
        item->SetId(id);
        item->SetModifier(modifier);
        item->SetModifierLevel(level);
        return item;
    }

    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
    std::shared_ptr<MergeModel> model = std::make_shared<MergeModel>(storage, clock);
};

// One chain wood_1 + wood_1 -> wood_2 -> wood_3, a plain item off every chain, one entry of every other
// type, and an entry that regenerates three charges a minute.
inline constexpr std::string_view SmallCatalogue = R"({
  "items": [
    {"id": "wood_1", "type": "item"}, {"id": "wood_2", "type": "item"}, {"id": "wood_3", "type": "item"},
    {"id": "bramble", "type": "item"},
    {"id": "chest", "type": "lootbox"}, {"id": "coffee", "type": "consumable"},
    {"id": "multiplier", "type": "booster"}, {"id": "potions", "type": "gameBonusLevel"},
    {"id": "pouch", "type": "item", "chargeTime": 60, "chargesMax": 3}
  ],
  "itemGroups": [
    {"id": "wood", "mergeRules": [
      {"recipe": "wood_1", "result": {"id": "wood_2"}},
      {"recipe": "wood_2", "result": {"id": "wood_3"}}
    ]}
  ],
  "blockerUnlockPrice": [{"type": "hard", "value": 5}, {"type": "hard", "value": 10}]
})";

} // namespace Quillmoor::Fablegrove::Merge::Testing
