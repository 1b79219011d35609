#pragma once

#include "board/merge/IMergeService.h"
#include "economy/inventory/IInventoryNetworkService.h"
#include "economy/inventory/IInventoryScenarioService.h"
#include "economy/inventory/IInventoryService.h"
#include "economy/inventory/InventoryModel.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Inventory {

// Loads the bag from the server, applies the server's answers, and drops items onto the board.
class InventoryService final : public Common::AService, public IInventoryService {
public:
    using Interfaces = Platform::Di::Types<IInventoryService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<InventoryModel, IInventoryNetworkService, IInventoryScenarioService,
                                       Merge::IMergeService, Common::ILocalStorage>;

    static constexpr const char* WasBoosterSeenBoolKey = "WasBoosterSeen";

    InventoryService(std::shared_ptr<InventoryModel> model, std::shared_ptr<IInventoryNetworkService> networkService,
                     std::shared_ptr<IInventoryScenarioService> scenarioService,
                     std::shared_ptr<Merge::IMergeService> mergeService,
                     std::shared_ptr<Common::ILocalStorage> localStorage);

    void Initialize() override;

    // Each sets the bag from the server's reply; a failed call leaves the bag as it was.
    Platform::Tasks::Task<> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> AddItemAsync(std::string itemId, Platform::Tasks::CancellationToken cancellationToken);

    Platform::Tasks::Task<> UpdatePanelVisibleAsync(bool visible,
                                                    Platform::Tasks::CancellationToken cancellationToken) override;
    bool TryDropItem(const std::string& itemId, Platform::Engine::Vector3 fromScreen) override;

private:
    template <class TResponse>
    static Platform::Tasks::Task<> SetDataAsync(Platform::Tasks::Task<TResponse> request,
                                                std::shared_ptr<InventoryModel> model,
                                                std::shared_ptr<Common::ILocalStorage> localStorage);
    // Only this service's loads store the flag, so a bag first filled by a reward reads as unseen at the
    // next start until a load sees items.
    static void SetData(InventoryModel& model, Common::ILocalStorage& localStorage,
                        const InventoryModel::ItemList& items);

    std::shared_ptr<InventoryModel> _model;
    std::shared_ptr<IInventoryNetworkService> _networkService;
    std::shared_ptr<IInventoryScenarioService> _scenarioService;
    std::shared_ptr<Merge::IMergeService> _mergeService;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
};

} // namespace Quillmoor::Fablegrove::Inventory
