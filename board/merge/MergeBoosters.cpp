/*
 * Carries out the boosters dropped on the board. Each TryApply checks its target through ItemAt
 * and ItemExtensions and returns false, with the board untouched, when the booster has no effect
 * there. On success it writes new item states into the model and raises the matching
 * notifications, and the booster's own cell is overwritten or emptied, which is how it is used up.
 * The purifiers share one algorithm and differ only in offsets and id; they alone report changed
 * cells through `affected`.
 */
#include "board/merge/MergeBoosters.h"

#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeAnalytics.h"
#include "framework/logging/LogManager.h"
#include "platform/json/Json.h"

#include <fmt/format.h>

namespace Quillmoor::Fablegrove::Merge {

namespace {
const std::string PurifierInfoDialog = "PurifierBoosterInfoDialog";
} // namespace

std::shared_ptr<IItemState> AMergeBooster::ItemAt(std::int32_t cell) const {
    const auto field = _mergeModel->Field();
    if (!field || cell < 0 || static_cast<std::size_t>(cell) >= field->size()) {
        return nullptr;
    }
    return (*field)[static_cast<std::size_t>(cell)];
}

bool MultiplierBooster::TryApply(std::int32_t fromCell, std::int32_t toCell, std::optional<CellList>& affected) {
    affected.reset();
    const auto target = ItemAt(toCell);
    if (!ItemExtensions::CanBeMultiplied(target.get())) {
        return false;
    }
    // The copy lands on the booster's own cell and so consumes it; the target item is only read.
    Model().SetFieldCell(fromCell, Model().CopyItem(*target), true);
    Model().NotifySpawnedFromCell(toCell, fromCell);
    return true;
}

const std::string& MultiplierBooster::Id() const {
    static const std::string id = "multiplier";
    return id;
}

const std::string& MultiplierBooster::InfoDialog() const {
    static const std::string dialog = "MultiplierBoosterInfoDialog";
    return dialog;
}

bool SeparatorBooster::TryApply(std::int32_t fromCell, std::int32_t toCell, std::optional<CellList>& affected) {
    affected.reset();
    std::optional<std::string> lowerId;
    std::shared_ptr<const IItemConfig> lowerConfig;
    // CanBeSeparated supplies `lowerId`, so it has to run first; when it refuses, the short
    // circuit keeps the optional from being dereferenced.
    if (!ItemExtensions::CanBeSeparated(ItemAt(toCell).get(), lowerId) ||
        !Model().TryGetItemConfig(*lowerId, lowerConfig)) {
        return false;
    }
    // Each half is a state of its own, so a later change to one does not reach the other; only the
    // constant config is shared.
    Model().SetFieldCell(toCell, std::make_shared<ItemState>(lowerConfig), true);
    Model().NotifyCellUpdated(toCell);
    Model().SetFieldCell(fromCell, std::make_shared<ItemState>(lowerConfig), true);
    Model().NotifySpawnedFromCell(toCell, fromCell);
    return true;
}

const std::string& SeparatorBooster::Id() const {
    static const std::string id = "separator";
    return id;
}

const std::string& SeparatorBooster::InfoDialog() const {
    static const std::string dialog = "SeparatorBoosterInfoDialog";
    return dialog;
}

APurifierBooster::APurifierBooster() : _log(LogManager::GetLogger(LogChannels::Merge)) {}

const std::string& APurifierBooster::InfoDialog() const { return PurifierInfoDialog; }

// Cells are numbered row by row: with a width of 7, cell 16 becomes {2, 2}, and Convert2Dto1D
// leads back with 2 * 7 + 2 = 16.
APurifierBooster::Offset APurifierBooster::Convert1Dto2D(std::int32_t index) const {
    const auto width = Model().FieldWidth();
    return {index % width, index / width};
}

std::int32_t APurifierBooster::Convert2Dto1D(Offset position) const {
    return position.second * Model().FieldWidth() + position.first;
}

// Both axes are checked, not just the index. With a width of 7, cell 13 is {6, 1}; a step of {1,
// 0} gives {7, 1}, whose index 14 belongs to the start of the next row.
bool APurifierBooster::IsValid(Offset position) const {
    return position.first >= 0 && position.first < Model().FieldWidth() && position.second >= 0 &&
           position.second < Model().FieldHeight();
}

bool APurifierBooster::TryApply(std::int32_t fromCell, std::int32_t toCell, std::optional<CellList>& affected) {
    affected.reset();
    // Convert1Dto2D divides by the width, so a board without columns is refused first.
    if (Model().FieldWidth() <= 0) {
        return false;
    }
    const auto [x, y] = Convert1Dto2D(toCell);
    CellList purified;
    for (const auto& [dx, dy] : AffectedOffsets()) {
        const Offset position{x + dx, y + dy};
        if (!IsValid(position)) {
            continue;
        }
        const auto cell = Convert2Dto1D(position);
        const auto item = ItemAt(cell);
        if (!ItemExtensions::CanBePurified(item.get())) {
            continue;
        }
        switch (item->Modifier()) {
        case ItemModifier::Blocker: {
            bool removed = false;
            auto lowered = Model().CopyLoweredBlocker(*item, removed);
            // The event needs the id of the lowered item, so it goes out before `lowered` is moved
            // into the board.
            if (removed) {
                MergeAnalytics::SendBlockerRemoved(AnalyticsService(), lowered->Id(), cell);
            }
            Model().SetFieldCell(cell, std::move(lowered), true);
            Model().NotifyActivated(cell);
            break;
        }
        case ItemModifier::Locked: {
            auto unlocked = Model().CopyItem(*item);
            unlocked->SetModifier(ItemModifier::None);
            Model().SetFieldCell(cell, std::move(unlocked), true);
            Model().NotifyUnlocked(cell);
            break;
        }
        default:
            _log.Error(fmt::format("Not implemented purified item modifier type: {}",
                                   Platform::Json::EnumToString(item->Modifier())));
            // Moves on to the next offset, not just out of the switch, so a cell that was not
            // changed stays out of `purified`.
            continue;
        }
        purified.push_back(cell);
    }
    // The booster stays on its cell and `affected` stays empty when the whole area had nothing to
    // purify.
    if (purified.empty()) {
        return false;
    }
    affected = std::move(purified);
    Model().SetFieldCell(fromCell, nullptr, true);
    Model().NotifyCellUpdated(fromCell);
    return true;
}

const std::string& Purifier0Booster::Id() const {
    static const std::string id = "purifier0";
    return id;
}

const std::string& Purifier1Booster::Id() const {
    static const std::string id = "purifier1";
    return id;
}

const std::string& Purifier2Booster::Id() const {
    static const std::string id = "purifier2";
    return id;
}

} // namespace Quillmoor::Fablegrove::Merge
