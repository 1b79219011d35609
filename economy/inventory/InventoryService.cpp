/*
 * Carries the bag between the server, the model, local storage and the board. A load starts a
 * network request and passes it to SetDataAsync, which awaits the reply and replaces the model's
 * items. A drop runs the other way: the item leaves the model first, then goes to the board, and
 * comes back to the model if the board refuses it or throws.
 */
#include "economy/inventory/InventoryService.h"

#include <exception>

namespace Quillmoor::Fablegrove::Inventory {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

InventoryService::InventoryService(std::shared_ptr<InventoryModel> model,
                                   std::shared_ptr<IInventoryNetworkService> networkService,
                                   std::shared_ptr<IInventoryScenarioService> scenarioService,
                                   std::shared_ptr<Merge::IMergeService> mergeService,
                                   std::shared_ptr<Common::ILocalStorage> localStorage)
    : _model(std::move(model)), _networkService(std::move(networkService)),
      _scenarioService(std::move(scenarioService)), _mergeService(std::move(mergeService)),
      _localStorage(std::move(localStorage)) {}

void InventoryService::Initialize() {
    AService::Initialize();
    // Restores the stored flag, false when none is stored, so that SetData later compares a load
    // against what storage holds.
    _model->SetWasBoosterSeen(_localStorage->GetBool(WasBoosterSeenBoolKey, false));
}

Task<> InventoryService::GetDataAsync(CancellationToken cancellationToken) {
    return SetDataAsync(_networkService->GetDataAsync(std::move(cancellationToken)), _model, _localStorage);
}

Task<> InventoryService::ResetStateAsync(CancellationToken cancellationToken) {
    return SetDataAsync(_networkService->ResetStateAsync(std::move(cancellationToken)), _model, _localStorage);
}

Task<> InventoryService::AddItemAsync(std::string itemId, CancellationToken cancellationToken) {
    return SetDataAsync(_networkService->AddItemAsync(std::move(itemId), std::move(cancellationToken)), _model,
                        _localStorage);
}

// The request is started by the caller; past it only the model and the storage are used, which the
// coroutine holds itself, so a service disposed meanwhile is never touched.
template <class TResponse>
Task<> InventoryService::SetDataAsync(Task<TResponse> request, std::shared_ptr<InventoryModel> model,
                                      std::shared_ptr<Common::ILocalStorage> localStorage) {
    // A failed or cancelled request throws here, before the model or the storage is touched.
    const TResponse response = co_await request;
    SetData(*model, *localStorage, response.Items);
}

void InventoryService::SetData(InventoryModel& model, Common::ILocalStorage& localStorage,
                               const InventoryModel::ItemList& items) {
    // Read before the model takes the new items, since that call may change the flag. A change
    // from false to true is written once; a later load that finds true and leaves true writes
    // nothing.
    const bool wasBoosterSeen = model.WasBoosterSeen();
    model.SetData(items);
    if (model.WasBoosterSeen() != wasBoosterSeen) {
        localStorage.SetBool(WasBoosterSeenBoolKey, model.WasBoosterSeen());
    }
}

Task<> InventoryService::UpdatePanelVisibleAsync(bool visible, CancellationToken cancellationToken) {
    return PanelVisibleChangedAsync.InvokeAsync(visible, std::move(cancellationToken));
}

// Returns false both when the bag does not hold the item and when the board does not take it; in
// neither case does the bag end up short.
bool InventoryService::TryDropItem(const std::string& itemId, Platform::Engine::Vector3 fromScreen) {
    if (!_model->RemoveItem(itemId)) {
        return false;
    }
    int cellIndex = -1;
    bool placed = false;
    try {
        placed = _mergeService->TrySpawnItem(itemId, cellIndex, Merge::ItemModifier::None, fromScreen);
    } catch (...) {
        // The item is not on the board, so it must not be lost from the bag either.
        _model->AddItem(itemId, 1);
        throw;
    }
    if (!placed) {
        _model->AddItem(itemId, 1);
        return false;
    }
    // Reached after a successful placement, so the -1 the index starts with is not recorded for a
    // refused item.
    _scenarioService->Drop(cellIndex);
    return true;
}

} // namespace Quillmoor::Fablegrove::Inventory
