#pragma once

#include "flow/swrve/SwrveService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::Swrve {

class SwrveServiceDebugger final
    : public Platform::Engine::ComponentT<SwrveServiceDebugger, DebugTools::AServiceMonoDebugger<SwrveService>> {
public:
    std::string OptionCategory() const override { return "Swrve"; }

    // The library's id of the player; the row is editable so the id can be selected and copied, and what is
    // typed is dropped.
    std::string Id() const;
    void SetId(std::string value);

protected:
    void Start() override;
};

} // namespace Quillmoor::Fablegrove::Swrve
