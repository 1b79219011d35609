#pragma once

#include "board/merge/IMergeService.h"
#include "board/merge/ItemState.h"
#include "board/merge/MergeModel.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Merge::Testing {

// The board's actions as the features around the board call them. Spawns land on `nextCell` (none for -1;
// `failure` makes a spawn throw). Given a board model, a payment takes the plain item off its cell and a
// board replacement puts the map on the board, as the board's service does; without one a payment answers
// `payResult`.
class FakeMergeService final : public IMergeService {
public:
    struct Spawn {
        std::string itemId;
        ItemModifier modifier;
        Platform::Engine::Vector3 fromScreen;
    };

    FakeMergeService() = default;
    explicit FakeMergeService(std::shared_ptr<MergeModel> model) : _model(std::move(model)) {}

    // The player's actions do nothing here.
    void DragItem(std::int32_t, std::int32_t) override {}
    void UseItem(std::int32_t) override {}
    void SellItem(std::int32_t) override {}
    void UnlockItem(std::int32_t) override {}
    void SpeedUpItem(std::int32_t) override {}
    void SpawnRandomItem() override {}
    bool TryGetBooster(const std::string&, std::shared_ptr<const IReadOnlyMergeBooster>&) const override {
        return false;
    }

    bool TrySpawnItem(const std::string& itemId, int& cellIndex, ItemModifier modifier,
                      Platform::Engine::Vector3 fromScreen) override {
        cellIndex = -1;
        spawns.push_back({itemId, modifier, fromScreen});
        if (failure) {
            std::rethrow_exception(failure);
        }
        if (nextCell < 0) {
            return false;
        }
        cellIndex = nextCell;
        return true;
    }

    void SpawnItem(const std::string& itemId, ItemModifier modifier, Platform::Engine::Vector3 fromScreen) override {
        int cell = -1;
        TrySpawnItem(itemId, cell, modifier, fromScreen);
    }

    bool TryPayWithItem(std::int32_t cellIndex) override {
        payments.push_back(cellIndex);
        if (!_model) {
            return payResult;
        }
        const auto field = _model->Field();
        if (!field || cellIndex < 0 || static_cast<std::size_t>(cellIndex) >= field->size()) {
            return false;
        }
        const auto item = (*field)[static_cast<std::size_t>(cellIndex)];
        if (!item || item->Modifier() != ItemModifier::None) {
            return false;
        }
        _model->SetFieldCell(cellIndex, nullptr, true);
        _model->NotifyCellUpdated(cellIndex);
        return true;
    }

    void UpdateState(std::shared_ptr<FieldStateMap> mergeState, std::int32_t fieldSize,
                     std::int32_t fieldWidth) override {
        boards.push_back(mergeState);
        if (_model) {
            _model->UpdateState(std::move(mergeState), fieldSize, fieldWidth);
            _model->ApplyMergeState();
            _model->NotifyFieldUpdated();
        }
    }

    int nextCell = 0;
    std::exception_ptr failure;
    bool payResult = true;
    std::vector<Spawn> spawns;
    std::vector<std::int32_t> payments;
    std::vector<std::shared_ptr<FieldStateMap>> boards;

private:
    std::shared_ptr<MergeModel> _model;
};

} // namespace Quillmoor::Fablegrove::Merge::Testing
