#pragma once

#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"
#include "presentation/dialogs/IDialogService.h"

#include <string>

namespace Quillmoor::Fablegrove::Dialogs {

// Shows an information dialog with the texts set on the component.
class DialogServiceDebugger final
    : public Platform::Engine::ComponentT<DialogServiceDebugger, DebugTools::AServiceMonoDebugger<IDialogService>> {
public:
    std::string Title;
    std::string Description;

    void ShowInfoDialog();

protected:
    void Start() override;
};

} // namespace Quillmoor::Fablegrove::Dialogs
