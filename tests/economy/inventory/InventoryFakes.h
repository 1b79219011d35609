#pragma once

#include "board/merge/ItemValue.h"
#include "economy/inventory/IInventoryNetworkService.h"
#include "economy/inventory/IInventoryScenarioService.h"
#include "platform/tasks/Task.h"
#include "tests/board/merge/FakeMergeService.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {

using ItemList = std::vector<std::shared_ptr<Merge::ItemValue>>;

inline ItemList Items(std::initializer_list<std::pair<const char*, int>> entries) {
    ItemList items;
    for (const auto& [id, count] : entries) {
        items.push_back(std::make_shared<Merge::ItemValue>(id, count));
    }
    return items;
}

using FakeMergeService = Merge::Testing::FakeMergeService;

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

    ItemList reply;
    std::exception_ptr failure;
    std::vector<std::string> calls;
    std::vector<Platform::Tasks::CancellationToken> tokens;

private:
    template <class T>
    Platform::Tasks::Task<T> Answer() const {
        if (failure) {
            return Platform::Tasks::Task<T>::FromException(failure);
        }
        return Platform::Tasks::FromResult(T{reply});
    }
};

} // namespace Quillmoor::Fablegrove::Inventory::Testing
