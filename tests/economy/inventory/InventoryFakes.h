#pragma once

#include "board/merge/IMergeService.h"
#include "board/merge/ItemValue.h"
#include "economy/inventory/IInventoryNetworkService.h"
#include "economy/inventory/IInventoryScenarioService.h"
#include "platform/tasks/Task.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {

using ItemList = std::vector<std::shared_ptr<Merge::ItemValue>>;

// Makes a new record for each entry in the order given and does not merge repeated ids: {"a", 1},
// {"a", 2} gives two records.
inline ItemList Items(std::initializer_list<std::pair<const char*, int>> entries) {
    ItemList items;
    for (const auto& [id, count] : entries) {
        items.push_back(std::make_shared<Merge::ItemValue>(id, count));
    }
    return items;
}

// The board's spawn: places on `nextCell` unless it is -1; `failure` makes it throw instead. The other
// board actions do nothing.
class FakeMergeService final : public Merge::IMergeService {
public:
    void DragItem(std::int32_t, std::int32_t) override {}
    void UseItem(std::int32_t) override {}
    void SellItem(std::int32_t) override {}
    void UnlockItem(std::int32_t) override {}
    void SpeedUpItem(std::int32_t) override {}
    void SpawnRandomItem() override {}
    bool TryGetBooster(const std::string&, std::shared_ptr<const Merge::IReadOnlyMergeBooster>&) const override {
        return false;
    }
    bool TryPayWithItem(std::int32_t) override { return false; }

    // One attempt to spawn, whether or not it succeeded.
    struct Spawn {
        std::string itemId;
        Merge::ItemModifier modifier;
        Platform::Engine::Vector3 fromScreen;
    };

    bool TrySpawnItem(const std::string& itemId, int& cellIndex, Merge::ItemModifier modifier,
                      Platform::Engine::Vector3 fromScreen) override {
        // The index is reset before anything can fail, so a caller never reads a stale cell. The
        // attempt is recorded next, which means refused and throwing calls also appear in
        // `spawns`. With `nextCell` at 7 the caller gets true and 7; with -1 it gets false and -1.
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

    // By default a spawn succeeds on cell 0. The value is not used up, so later spawns get the
    // same cell until a test changes it.
    int nextCell = 0;
    std::exception_ptr failure;
    std::vector<Spawn> spawns;
};

class FakeScenarioService final : public IInventoryScenarioService {
public:
    void Drop(int cellIndex) override { drops.push_back(cellIndex); }
    std::vector<int> drops;
};

// Answers every call with `reply` (or fails with `failure`) and records what was asked.
class FakeInventoryNetworkService final : public IInventoryNetworkService {
public:
    Platform::Tasks::Task<GetInventoryDataResponse> GetDataAsync(Platform::Tasks::CancellationToken token) override {
        calls.push_back("get");
        tokens.push_back(token);
        return Answer<GetInventoryDataResponse>();
    }
    Platform::Tasks::Task<ResetInventoryStateResponse>
    ResetStateAsync(Platform::Tasks::CancellationToken token) override {
        calls.push_back("reset");
        tokens.push_back(token);
        return Answer<ResetInventoryStateResponse>();
    }
    Platform::Tasks::Task<AddInventoryItemResponse> AddItemAsync(std::string itemId,
                                                                 Platform::Tasks::CancellationToken token) override {
        calls.push_back("add " + itemId);
        tokens.push_back(token);
        return Answer<AddInventoryItemResponse>();
    }

    // Responses get a copy of the list, but its pointers still lead to the same ItemValue records.
    ItemList reply;
    std::exception_ptr failure;
    std::vector<std::string> calls;
    // Runs parallel to `calls`: tokens[1] belongs to calls[1]. Tokens are only recorded, so a
    // cancelled one still gets its answer.
    std::vector<Platform::Tasks::CancellationToken> tokens;

private:
    // `failure` wins over `reply` and arrives inside the returned task, unlike the board's
    // failure, which is thrown from the call itself.
    template <class T>
    Platform::Tasks::Task<T> Answer() const {
        if (failure) {
            return Platform::Tasks::Task<T>::FromException(failure);
        }
        return Platform::Tasks::FromResult(T{reply});
    }
};

} // namespace Quillmoor::Fablegrove::Inventory::Testing
