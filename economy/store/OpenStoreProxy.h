#pragma once

#include "economy/store/IStoreService.h"
#include "framework/common/bases/AView.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Store {

// What a button calls to open the store on one of its categories.
class OpenStoreProxy final : public Platform::Engine::ComponentT<OpenStoreProxy, Common::AView> {
public:
    // The store exists in production contexts only; elsewhere the buttons do nothing.
    void Init(Platform::Di::Optional<IStoreService> storeService) { _storeService = storeService.value; }
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &OpenStoreProxy::Init>;

    void ShowStoreEnergy() { Show(StoreCategoryType::Energy); }
    void ShowStoreHard() { Show(StoreCategoryType::Hard); }

private:
    void Show(StoreCategoryType category) {
        if (_storeService) {
            _storeService->Open(category);
        }
    }

    std::shared_ptr<IStoreService> _storeService;
};

} // namespace Quillmoor::Fablegrove::Store
