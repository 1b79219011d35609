/*
 * Turns a request for a dialog view type into a call on the shared DialogService, adding the
 * template registered for that type and the instantiator of the requester's context. The bindings
 * are indexed by view type once, by the full constructor or by Configure, and a request that
 * brings no asset of its own looks its type up there. A default-constructed facade has to pass
 * through Configure first; until then both request methods throw.
 */
#include "presentation/dialogs/DialogServiceFacade.h"

#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"

#include <fmt/format.h>

namespace Quillmoor::Fablegrove::Dialogs {

DialogServiceFacade::DialogServiceFacade(std::shared_ptr<DialogService> dialogService,
                                         std::shared_ptr<Platform::Di::Instantiator> instantiator,
                                         std::vector<std::shared_ptr<IDialogBinding>> bindings)
    : _log(LogManager::GetLogger(LogChannels::UI)), _dialogService(std::move(dialogService)),
      _instantiator(std::move(instantiator)) {
    SetBindings(std::move(bindings));
}

DialogServiceFacade::DialogServiceFacade() : _log(LogManager::GetLogger(LogChannels::UI)) {}

void DialogServiceFacade::SetBindings(std::vector<std::shared_ptr<IDialogBinding>> bindings) {
    // Starting from an empty map lets Configure run again for another container: the earlier
    // registrations are replaced instead of being reported as duplicates.
    _mapBindings.clear();
    for (auto& binding : bindings) {
        const auto type = binding->Type();
        // The type is read before this line because the pointer is moved here. emplace keeps an
        // existing entry and returns false, so a second binding for a view type throws rather than
        // silently winning.
        if (!_mapBindings.emplace(type, std::move(binding)).second) {
            throw Platform::Core::InvalidOperationException("The dialog " + Platform::Core::TypeName(type) +
                                                            " is registered twice");
        }
    }
}

void DialogServiceFacade::Configure(Platform::Di::DiContainer& container) {
    // Resolved as if built by the container, so that the registrations bound for facades only are seen.
    Platform::Di::InjectContext context{&container, std::type_index(typeid(DialogServiceFacade)), nullptr, std::nullopt,
                                        nullptr};
    _dialogService = container.ResolveFor<DialogService>(context);
    _instantiator = container.ResolveFor<Platform::Di::Instantiator>(context);
    SetBindings(container.ResolveAllFor<IDialogBinding>(context));
}

std::shared_ptr<DialogServiceFacade> DialogServiceFacade::CreateFor(Platform::Di::DiContainer& container) {
    auto facade = std::make_shared<DialogServiceFacade>();
    facade->Configure(container);
    return facade;
}

std::shared_ptr<DialogHandle> DialogServiceFacade::ShowDialogCore(DialogRequest request) {
    if (!_dialogService) {
        throw Platform::Core::InvalidOperationException("The dialog facade is not bound to a context");
    }
    DialogAsset asset;
    if (request.Asset) {
        // An asset named in the request takes precedence, so its view type needs no registration.
        asset = std::move(*request.Asset);
    } else {
        auto it = _mapBindings.find(request.ViewType);
        if (it == _mapBindings.end()) {
            // An unregistered type is logged and refused with null, unlike an unbound facade,
            // which throws; callers must check the handle.
            _log.Error(fmt::format("Failed to find binding for dialog: {0}", request.ViewTypeName));
            return nullptr;
        }
        asset = it->second->Asset();
    }
    return _dialogService->ShowDialog(std::move(request), std::move(asset), _instantiator);
}

IDialogService::HandlePtr<DialogView>
DialogServiceFacade::ShowInfoDialogCore(DialogPlacement placement, std::function<void(DialogView&)> doBeforeOpen) {
    if (!_dialogService) {
        throw Platform::Core::InvalidOperationException("The dialog facade is not bound to a context");
    }
    return _dialogService->ShowInfoDialog(std::move(placement), std::move(doBeforeOpen));
}

} // namespace Quillmoor::Fablegrove::Dialogs
