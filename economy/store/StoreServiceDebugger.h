#pragma once

#include "economy/store/StoreService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Store {

// Opens the store on either category and closes it.
class StoreServiceDebugger final
    : public Platform::Engine::ComponentT<StoreServiceDebugger, DebugTools::AServiceMonoDebugger<StoreService>> {
public:
    std::string OptionCategory() const override { return "Store"; }

protected:
    void Start() override;
};

} // namespace Quillmoor::Fablegrove::Store
