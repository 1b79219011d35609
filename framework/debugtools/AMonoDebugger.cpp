#include "framework/debugtools/AMonoDebugger.h"

#include "framework/logging/LogManager.h"
#include "platform/debugpanel/DebugPanel.h"

namespace Quillmoor::Fablegrove::DebugTools {

using Platform::DebugPanel::DebugPanel;
using Platform::DebugPanel::OptionDefinition;

const Log& AMonoDebugger::GetLog() {
    static const Log log = LogManager::GetLogger(LogChannels::Debug);
    return log;
}

void AMonoDebugger::OnDestroy() {
    AView::OnDestroy();
    RemoveAllOptions();
}

void AMonoDebugger::AddOption(Action callback, std::string optionName, int sortPriority) {
    if (!callback) {
        return;
    }
    AddOption(OptionDefinition::FromAction(std::move(optionName), OptionCategory(), std::move(callback), sortPriority));
}

void AMonoDebugger::AddOption(OptionPtr option) {
    auto* panel = DebugPanel::Instance();
    if (!panel || !option) {
        return;
    }
    if (_options.contains(option->Name())) {
        GetLog().Error("Failed to add debug option: " + option->Name());
        return;
    }
    // Another component may already show this name in the same category; keep only what the panel took,
    // so destroying this one does not report a removal that could never succeed.
    if (!panel->AddOption(option)) {
        GetLog().Error("Failed to add debug option: " + option->Name());
        return;
    }
    _options.insert_or_assign(option->Name(), std::move(option));
}

void AMonoDebugger::RemoveOption(const std::string& optionName) {
    if (!DebugPanel::Exists()) {
        return;
    }
    auto found = _options.find(optionName);
    if (found == _options.end()) {
        GetLog().Error("Failed to find debug option: " + optionName);
        return;
    }
    auto option = found->second;
    _options.erase(optionName);
    RemoveOption(option);
}

void AMonoDebugger::RemoveOption(const OptionPtr& option) {
    auto* panel = DebugPanel::Instance();
    if (!panel || !option) {
        return;
    }
    if (!panel->RemoveOption(option)) {
        GetLog().Error("Failed to remove debug option: " + option->Name());
    }
}

void AMonoDebugger::RemoveAllOptions() {
    if (!DebugPanel::Exists()) {
        return;
    }
    // Taken out first: removal may raise the panel's change event, whose handlers may call back here.
    Platform::Core::OrderedMap<std::string, OptionPtr> options = std::move(_options);
    _options.clear();
    for (const auto& [name, option] : options) {
        RemoveOption(option);
    }
}

void AMonoDebugger::OnPropertyChanged(const std::string& propertyName) {
    if (PropertyChanged.HasHandlers()) {
        PropertyChanged.Raise(*this, propertyName);
    }
    // The panel cannot see game types, so it is told here rather than by subscribing to the event.
    if (auto* panel = DebugPanel::Instance(); panel && _options.contains(propertyName)) {
        panel->Refresh(propertyName);
    }
}

} // namespace Quillmoor::Fablegrove::DebugTools
