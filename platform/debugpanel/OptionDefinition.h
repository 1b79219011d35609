#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Platform::DebugPanel {

enum class OptionType { Action, Bool, Int, Float, Text, Enum };

// What a value option holds; an enumeration travels as its integer value.
using OptionValue = std::variant<bool, int, float, std::string>;

struct EnumMember {
    std::string name;
    int value;
};

// One row of the debug panel: a button that runs an action, or a typed value with a getter and, when it
// may be edited, a setter. Definitions are shared between their owner and the panel, which tells them
// apart by identity.
class OptionDefinition {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<OptionDefinition> FromAction(std::string name, std::string category, Action action,
                                                        int sortPriority = 0);
    static std::shared_ptr<OptionDefinition> FromBool(std::string name, std::string category,
                                                      std::function<bool()> getter,
                                                      std::function<void(bool)> setter = {}, int sortPriority = 0);
    static std::shared_ptr<OptionDefinition> FromInt(std::string name, std::string category,
                                                     std::function<int()> getter, std::function<void(int)> setter = {},
                                                     int sortPriority = 0);
    static std::shared_ptr<OptionDefinition> FromFloat(std::string name, std::string category,
                                                       std::function<float()> getter,
                                                       std::function<void(float)> setter = {}, int sortPriority = 0);
    static std::shared_ptr<OptionDefinition> FromText(std::string name, std::string category,
                                                      std::function<std::string()> getter,
                                                      std::function<void(std::string)> setter = {},
                                                      int sortPriority = 0);
    // `members` lists the values the panel offers, in the order it offers them.
    static std::shared_ptr<OptionDefinition> FromEnum(std::string name, std::string category,
                                                      std::vector<EnumMember> members, std::function<int()> getter,
                                                      std::function<void(int)> setter = {}, int sortPriority = 0);

    template <class E>
    requires std::is_enum_v<E>
    static std::shared_ptr<OptionDefinition> FromEnum(std::string name, std::string category,
                                                      std::vector<EnumMember> members, std::function<E()> getter,
                                                      std::function<void(E)> setter = {}, int sortPriority = 0) {
        std::function<int()> intGetter;
        if (getter) {
            intGetter = [getter = std::move(getter)] { return static_cast<int>(getter()); };
        }
        std::function<void(int)> intSetter;
        if (setter) {
            intSetter = [setter = std::move(setter)](int value) { setter(static_cast<E>(value)); };
        }
        return FromEnum(std::move(name), std::move(category), std::move(members), std::move(intGetter),
                        std::move(intSetter), sortPriority);
    }

    const std::string& Name() const noexcept { return _name; }
    const std::string& Category() const noexcept { return _category; }
    int SortPriority() const noexcept { return _sortPriority; }
    OptionType Type() const noexcept { return _type; }
    bool IsAction() const noexcept { return _type == OptionType::Action; }
    // A value option without a setter; actions are never read-only.
    bool IsReadOnly() const noexcept { return !IsAction() && !_setter; }
    const std::vector<EnumMember>& EnumMembers() const noexcept { return _members; }
    // The name of an enumeration member, or nothing when `value` is not one of them.
    std::optional<std::string> EnumMemberName(int value) const;

    // Runs the action; an InvalidOperationException for a value option.
    void Invoke() const;
    // The current value from the getter; an InvalidOperationException for an action.
    OptionValue GetValue() const;
    // Passes `value` to the setter. False, and nothing set, when the option is an action, read-only, or
    // `value` holds another type than the option's.
    bool TrySetValue(const OptionValue& value) const;

private:
    using Getter = std::function<OptionValue()>;
    using Setter = std::function<void(const OptionValue&)>;

    OptionDefinition(std::string name, std::string category, int sortPriority, OptionType type);
    static std::shared_ptr<OptionDefinition> Make(std::string name, std::string category, int sortPriority,
                                                  OptionType type);

    template <class T, class G, class S>
    static std::shared_ptr<OptionDefinition> MakeValue(std::string name, std::string category, OptionType type,
                                                       G getter, S setter, int sortPriority);

    std::string _name;
    std::string _category;
    int _sortPriority;
    OptionType _type;
    Action _action;
    Getter _getter;
    Setter _setter;
    std::vector<EnumMember> _members;
};

} // namespace Platform::DebugPanel
