#pragma once

#include "platform/core/TypeName.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "presentation/dialogs/DialogAsset.h"
#include "presentation/dialogs/DialogHandle.h"
#include "presentation/dialogs/DialogPlacement.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/IDialogHandle.h"
#include "presentation/dialogs/YesNoDialogView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Quillmoor::Fablegrove::Dialogs {

// One dialog request with its view type erased, as the facade hands it to the service.
struct DialogRequest {
    using MakeHandleFunc = std::function<std::shared_ptr<DialogHandle>(
        DialogAsset asset, std::shared_ptr<Platform::Di::Instantiator> instantiator,
        Platform::Engine::Transform* parent)>;

    std::type_index ViewType = typeid(void);
    std::string ViewTypeName;
    // None: the registration of the view type.
    std::optional<DialogAsset> Asset;
    DialogPlacement Placement;
    MakeHandleFunc MakeHandle;
    // The data and the caller's doBeforeOpen, run on the new view before it opens.
    std::function<void(DialogView&)> Prepare;
    DialogHandle::LoadDependenciesFunc LoadDependencies;

    // A request for a TView, with the view's names and the handle that makes it.
    template <class TView>
    static DialogRequest For(std::optional<DialogAsset> asset, DialogPlacement placement,
                             std::function<void(DialogView&)> prepare,
                             DialogHandle::LoadDependenciesFunc loadDependencies) {
        static_assert(std::is_base_of_v<DialogView, TView>, "A dialog's view derives from DialogView");
        DialogRequest request;
        request.ViewType = typeid(TView);
        request.ViewTypeName = Platform::Core::TypeName<TView>();
        request.Asset = std::move(asset);
        request.Placement = std::move(placement);
        request.MakeHandle = HandleFor<TView>();
        request.Prepare = std::move(prepare);
        request.LoadDependencies = std::move(loadDependencies);
        return request;
    }

    // The handle of a TView: the template is instantiated under the parent and must carry a TView on its root.
    template <class TView>
    static MakeHandleFunc HandleFor() {
        return [](DialogAsset asset, std::shared_ptr<Platform::Di::Instantiator> instantiator,
                  Platform::Engine::Transform* parent) -> std::shared_ptr<DialogHandle> {
            auto instantiate = [instantiator, parent = Platform::Engine::Ref<Platform::Engine::Transform>(parent)](
                                   const Platform::Engine::GameObject& templateObject) -> DialogView& {
                auto* under = parent.Get();
                auto& object = instantiator ? instantiator->InstantiatePrefab(templateObject, under)
                                            : Platform::Engine::Templates::Instantiate(templateObject, under);
                auto* view = object.GetComponent<TView>();
                if (!view) {
                    Platform::Engine::Destroy(object);
                    throw Platform::Core::InvalidOperationException("The template '" + templateObject.Name() +
                                                                    "' has no " + Platform::Core::TypeName<TView>());
                }
                return *view;
            };
            return std::make_shared<DialogHandleT<TView>>(std::move(instantiate), std::move(asset));
        };
    }
};

// Shows dialogs by their view type. A request never blocks: it returns the dialog's handle at once, or
// null when it is refused (an unregistered view type).
class IDialogService {
public:
    using TransformRef = Platform::Engine::Ref<Platform::Engine::Transform>;
    using LoadDependenciesFunc = DialogHandle::LoadDependenciesFunc;
    template <class TView>
    using HandlePtr = std::shared_ptr<IDialogHandleT<TView>>;

    static constexpr const char* ErrorTitleDefault = "Sorry!";
    static constexpr const char* ErrorDescriptionDefault = "Ops! Something went wrong...";
    static constexpr const char* ErrorCloseButtonTextDefault = "Retry";

    virtual ~IDialogService() = default;

    // The one call for a dialog, e.g. `ShowDialog<MyDialogView>(myData, {.IsQueued = true})`. The template
    // is the one registered for the view type unless `source` names a template view, an asset reference or an
    // address; `doBeforeOpen` runs on the new view, after its data is set, before it opens; the dependencies
    // load alongside the template and are awaited before the view is made.
    template <class TView>
    HandlePtr<TView> ShowDialog(DialogPlacement placement = {}, DialogSource<TView> source = {},
                                std::function<void(TView&)> doBeforeOpen = {},
                                LoadDependenciesFunc loadDependencies = {}) {
        return Request<TView>(std::move(source), std::move(placement), Prepare<TView>(std::move(doBeforeOpen)),
                              std::move(loadDependencies));
    }
    // The same, filled from the view's data record first.
    template <class TView, class TData = typename TView::DataType>
    HandlePtr<TView> ShowDialog(std::type_identity_t<TData> dialogData, DialogPlacement placement = {},
                                DialogSource<TView> source = {}, std::function<void(TView&)> doBeforeOpen = {},
                                LoadDependenciesFunc loadDependencies = {}) {
        return Request<TView>(std::move(source), std::move(placement),
                              PrepareWith<TView, TData>(std::move(dialogData), std::move(doBeforeOpen)),
                              std::move(loadDependencies));
    }

    // The information template.
    HandlePtr<DialogView> ShowInfoDialog(std::function<void(DialogView&)> doBeforeOpen,
                                         DialogPlacement placement = {}) {
        return ShowInfoDialogCore(std::move(placement), std::move(doBeforeOpen));
    }
    HandlePtr<DialogView> ShowInfoDialog(std::optional<std::string> title = std::nullopt,
                                         std::optional<std::string> description = std::nullopt,
                                         std::optional<std::string> closeButtonText = std::nullopt,
                                         DialogPlacement placement = {}) {
        return ShowInfoDialog(SetTexts(std::move(title), std::move(description), std::move(closeButtonText)),
                              std::move(placement));
    }
    HandlePtr<YesNoDialogView> ShowYesNoDialog(std::optional<std::string> description = std::nullopt,
                                               std::optional<std::string> textConfirm = std::nullopt,
                                               std::optional<std::string> textCancel = std::nullopt,
                                               std::function<void()> onConfirm = {},
                                               std::function<void()> onCancel = {}) {
        YesNoDialogData data{std::move(description), std::move(onConfirm), std::move(textConfirm), std::move(onCancel),
                             std::move(textCancel)};
        return ShowDialog<YesNoDialogView, YesNoDialogData>(std::move(data));
    }
    // None (not "") gives way to the error defaults. An overlay unless the placement says otherwise.
    HandlePtr<DialogView> ShowErrorDialog(std::optional<std::string> title = std::nullopt,
                                          std::optional<std::string> description = std::nullopt,
                                          std::optional<std::string> closeButtonText = std::nullopt,
                                          DialogPlacement placement = {.IsOverlay = true}) {
        return ShowInfoDialog(
            SetTexts(title ? std::move(title) : std::optional<std::string>(ErrorTitleDefault),
                     description ? std::move(description) : std::optional<std::string>(ErrorDescriptionDefault),
                     closeButtonText ? std::move(closeButtonText)
                                     : std::optional<std::string>(ErrorCloseButtonTextDefault)),
            std::move(placement));
    }

protected:
    // Null when the request is refused.
    virtual std::shared_ptr<DialogHandle> ShowDialogCore(DialogRequest request) = 0;
    virtual HandlePtr<DialogView> ShowInfoDialogCore(DialogPlacement placement,
                                                     std::function<void(DialogView&)> doBeforeOpen) = 0;

private:
    template <class TView>
    HandlePtr<TView> Request(DialogSource<TView> source, DialogPlacement placement,
                             std::function<void(DialogView&)> prepare, LoadDependenciesFunc loadDependencies) {
        auto handle = ShowDialogCore(DialogRequest::For<TView>(AssetOf<TView>(std::move(source)), std::move(placement),
                                                               std::move(prepare), std::move(loadDependencies)));
        return std::dynamic_pointer_cast<DialogHandleT<TView>>(handle);
    }

    template <class TView>
    static std::function<void(DialogView&)> Prepare(std::function<void(TView&)> doBeforeOpen) {
        if (!doBeforeOpen) {
            return {};
        }
        return [doBeforeOpen = std::move(doBeforeOpen)](DialogView& view) { doBeforeOpen(static_cast<TView&>(view)); };
    }

    template <class TView, class TData>
    static std::function<void(DialogView&)> PrepareWith(TData dialogData, std::function<void(TView&)> doBeforeOpen) {
        return [dialogData = std::move(dialogData), doBeforeOpen = std::move(doBeforeOpen)](DialogView& view) {
            auto& typed = static_cast<TView&>(view);
            typed.SetDialogData(dialogData);
            if (doBeforeOpen) {
                doBeforeOpen(typed);
            }
        };
    }

    static std::function<void(DialogView&)> SetTexts(std::optional<std::string> title,
                                                     std::optional<std::string> description,
                                                     std::optional<std::string> closeButtonText) {
        return [title = std::move(title), description = std::move(description),
                closeButtonText = std::move(closeButtonText)](DialogView& view) {
            if (auto* texts = view.GetDialogTextView()) {
                texts->SetTitle(title);
                texts->SetDescription(description);
                texts->SetCloseButtonText(closeButtonText);
            }
        };
    }
};

} // namespace Quillmoor::Fablegrove::Dialogs
