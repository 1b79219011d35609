#pragma once

#include "framework/common/bases/AView.h"
#include "framework/debugtools/MethodName.h"
#include "framework/logging/Log.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/debugpanel/OptionDefinition.h"
#include "platform/engine/PerInstance.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Adds an action option named after the member function: FG_DEBUG_ACTION(&MyDebugger::Restart) is the
// option "Restart"; a sort priority may follow.
#define FG_DEBUG_ACTION(method, ...)                                                                                   \
    this->AddOption(method,                                                                                            \
                    std::string(::Quillmoor::Fablegrove::DebugTools::MethodName(#method)) __VA_OPT__(, ) __VA_ARGS__)

// Adds a value option named after its getter: FG_DEBUG_VALUE(&MyDebugger::Energy, &MyDebugger::SetEnergy) is
// the option "Energy"; pass nullptr as the setter for a read-only row; a sort priority may follow.
#define FG_DEBUG_VALUE(getter, setter, ...)                                                                            \
    this->AddOption(getter, setter,                                                                                    \
                    std::string(::Quillmoor::Fablegrove::DebugTools::MethodName(#getter)) __VA_OPT__(, ) __VA_ARGS__)

namespace Quillmoor::Fablegrove::DebugTools {

// Base of every feature's debug-panel component: it adds its options when it starts (in Start overrides,
// after the base) and takes them away when its object is destroyed, so options live exactly as long as the
// component. Every option goes into OptionCategory(). Mistakes (a duplicate or unknown name, a panel that
// lost an option) are logged on Debug and otherwise ignored; without a debug panel nothing happens at all.
//
// Option names are given explicitly: C++ has no method names at run time, so FG_DEBUG_ACTION and
// FG_DEBUG_VALUE take the name from the member's spelling instead.
class AMonoDebugger : public Common::AView {
public:
    using OptionPtr = std::shared_ptr<Platform::DebugPanel::OptionDefinition>;
    using Action = std::function<void()>;

    // (component, option name): the shown value of that option is stale.
    Platform::Engine::PerInstance<Platform::Core::Event<AMonoDebugger&, const std::string&>> PropertyChanged;

    virtual std::string OptionCategory() const { return "Default"; }

    // The options this component has registered, by name.
    const Platform::Core::OrderedMap<std::string, OptionPtr>& Options() const { return _options; }

    // Debuggers log on Debug, not on the views' channel.
    static const Log& GetLog();

protected:
    void OnDestroy() override;

    // An action (a button); nothing for an empty callback.
    void AddOption(Action callback, std::string optionName, int sortPriority = 0);

    // A value of type bool, int, float or std::string; read-only without a setter; nothing without a getter.
    template <class T>
    requires(!std::is_enum_v<T>) void AddOption(std::function<T()> getter, std::function<void(T)> setter,
                                                std::string optionName, int sortPriority = 0);

    // An enumeration value, offered as `members`.
    template <class E>
    requires std::is_enum_v<E>
    void AddOption(std::function<E()> getter, std::function<void(E)> setter,
                   std::vector<Platform::DebugPanel::EnumMember> members, std::string optionName, int sortPriority = 0);

    // Member-function forms, used by FG_DEBUG_ACTION and FG_DEBUG_VALUE.
    template <class C>
    requires std::derived_from<C, AMonoDebugger>
    void AddOption(void (C::*method)(), std::string optionName, int sortPriority = 0);
    template <class C, class T>
    requires std::derived_from<C, AMonoDebugger>
    void AddOption(T (C::*getter)() const, void (C::*setter)(T), std::string optionName, int sortPriority = 0);
    template <class C, class T>
    requires std::derived_from<C, AMonoDebugger>
    void AddOption(T (C::*getter)() const, std::nullptr_t, std::string optionName, int sortPriority = 0);

    // Registers a built option with the panel and records it; a name this component already used is refused.
    void AddOption(OptionPtr option);

    void RemoveOption(const std::string& optionName);
    // Takes the option off the panel only; it stays recorded.
    void RemoveOption(const OptionPtr& option);
    void RemoveAllOptions();

    void OnPropertyChanged(const std::string& propertyName);

private:
    template <class C>
    C* Self();

    Platform::Engine::PerInstance<Platform::Core::OrderedMap<std::string, OptionPtr>> _options;
};

template <class T>
requires(!std::is_enum_v<T>) void AMonoDebugger::AddOption(std::function<T()> getter, std::function<void(T)> setter,
                                                           std::string optionName, int sortPriority) {
    using Platform::DebugPanel::OptionDefinition;
    if (!getter) {
        return;
    }
    auto category = OptionCategory();
    if constexpr (std::is_same_v<T, bool>) {
        AddOption(OptionDefinition::FromBool(std::move(optionName), std::move(category), std::move(getter),
                                             std::move(setter), sortPriority));
    } else if constexpr (std::is_same_v<T, int>) {
        AddOption(OptionDefinition::FromInt(std::move(optionName), std::move(category), std::move(getter),
                                            std::move(setter), sortPriority));
    } else if constexpr (std::is_same_v<T, float>) {
        AddOption(OptionDefinition::FromFloat(std::move(optionName), std::move(category), std::move(getter),
                                              std::move(setter), sortPriority));
    } else if constexpr (std::is_same_v<T, std::string>) {
        AddOption(OptionDefinition::FromText(std::move(optionName), std::move(category), std::move(getter),
                                             std::move(setter), sortPriority));
    } else {
        static_assert(sizeof(T) == 0, "Debug values are bool, int, float, std::string or an enumeration");
    }
}

template <class E>
requires std::is_enum_v<E>
void AMonoDebugger::AddOption(std::function<E()> getter, std::function<void(E)> setter,
                              std::vector<Platform::DebugPanel::EnumMember> members, std::string optionName,
                              int sortPriority) {
    if (!getter) {
        return;
    }
    AddOption(Platform::DebugPanel::OptionDefinition::FromEnum<E>(std::move(optionName), OptionCategory(),
                                                                  std::move(members), std::move(getter),
                                                                  std::move(setter), sortPriority));
}

template <class C>
C* AMonoDebugger::Self() {
    return dynamic_cast<C*>(this);
}

template <class C>
requires std::derived_from<C, AMonoDebugger>
void AMonoDebugger::AddOption(void (C::*method)(), std::string optionName, int sortPriority) {
    auto* self = Self<C>();
    if (!method || !self) {
        return;
    }
    AddOption([self, method] { (self->*method)(); }, std::move(optionName), sortPriority);
}

template <class C, class T>
requires std::derived_from<C, AMonoDebugger>
void AMonoDebugger::AddOption(T (C::*getter)() const, void (C::*setter)(T), std::string optionName, int sortPriority) {
    auto* self = Self<C>();
    if (!getter || !self) {
        return;
    }
    std::function<void(T)> set;
    if (setter) {
        set = [self, setter](T value) { (self->*setter)(std::move(value)); };
    }
    AddOption<T>([self, getter] { return (self->*getter)(); }, std::move(set), std::move(optionName), sortPriority);
}

template <class C, class T>
requires std::derived_from<C, AMonoDebugger>
void AMonoDebugger::AddOption(T (C::*getter)() const, std::nullptr_t, std::string optionName, int sortPriority) {
    AddOption(getter, static_cast<void (C::*)(T)>(nullptr), std::move(optionName), sortPriority);
}

} // namespace Quillmoor::Fablegrove::DebugTools
