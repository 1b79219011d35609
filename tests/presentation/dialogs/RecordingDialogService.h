#pragma once

#include "presentation/dialogs/IDialogService.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Quillmoor::Fablegrove::Dialogs::Testing {

// Records dialog requests and hands out handles that are never opened; a test closes one by disposing it,
// and may run a request's preparation (its data, its doBeforeOpen) on a view of its own.
class RecordingDialogService final : public IDialogService {
public:
    struct Shown {
        std::string viewType;
        // The address the request named (as an address or an asset reference), "" for the registration.
        std::string address;
        DialogPlacement placement;
        std::shared_ptr<DialogHandle> handle;
        std::function<void(DialogView&)> prepare;
    };

    struct Info {
        DialogPlacement placement;
        std::function<void(DialogView&)> prepare;
    };

    std::vector<Shown> shown;
    // The information and error dialogs, which get no handle.
    std::vector<Info> infoDialogs;
    // Every request is refused (answered with no handle).
    bool refuse = false;

protected:
    std::shared_ptr<DialogHandle> ShowDialogCore(DialogRequest request) override {
        if (refuse) {
            return nullptr;
        }
        auto asset = request.Asset.value_or(DialogAsset());
        std::string address;
        if (const auto* reference = std::get_if<Platform::Assets::AssetReference>(&asset)) {
            address = reference->Address();
        } else if (const auto* named = std::get_if<std::string>(&asset)) {
            address = *named;
        }
        auto handle = request.MakeHandle(std::move(asset), nullptr, nullptr);
        shown.push_back({request.ViewTypeName, address, request.Placement, handle, std::move(request.Prepare)});
        return handle;
    }
    HandlePtr<DialogView> ShowInfoDialogCore(DialogPlacement placement,
                                             std::function<void(DialogView&)> doBeforeOpen) override {
        infoDialogs.push_back({placement, std::move(doBeforeOpen)});
        return nullptr;
    }
};

} // namespace Quillmoor::Fablegrove::Dialogs::Testing
