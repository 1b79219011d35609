/*
 * Builds debug options that are either an action to run or a typed value read and written through
 * callbacks. The typed factories share one template, which wraps their callbacks so that they all
 * work on OptionValue. The stored option type then decides which calls are allowed: Invoke for
 * actions, GetValue and TrySetValue for values. A value option without a setter is read-only.
 */
#include "platform/debugpanel/OptionDefinition.h"

#include "platform/core/Exceptions.h"

#include <utility>

namespace Platform::DebugPanel {

namespace {

// Tells whether a held value of type T suits an option of the given type. TrySetValue uses it
// before the setter may run.
template <class T>
constexpr bool IsOfType(OptionType type) {
    if constexpr (std::is_same_v<T, bool>) {
        return type == OptionType::Bool;
    } else if constexpr (std::is_same_v<T, int>) {
        // Enum options carry their value as a plain int, so both types accept one.
        return type == OptionType::Int || type == OptionType::Enum;
    } else if constexpr (std::is_same_v<T, float>) {
        return type == OptionType::Float;
    } else {
        return type == OptionType::Text;
    }
}

} // namespace

OptionDefinition::OptionDefinition(std::string name, std::string category, int sortPriority, OptionType type)
    : _name(std::move(name)), _category(std::move(category)), _sortPriority(sortPriority), _type(type) {}

std::shared_ptr<OptionDefinition> OptionDefinition::Make(std::string name, std::string category, int sortPriority,
                                                         OptionType type) {
    // All factories come through here, so no option exists with an empty name. The category may be
    // empty.
    if (name.empty()) {
        throw Core::ArgumentException("A debug option needs a name.", "name");
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<OptionDefinition>(
        new OptionDefinition(std::move(name), std::move(category), sortPriority, type));
}

// T is the type held inside OptionValue, while G and S are the callback types. The callers are the
// typed factories below, which pair T with the matching option type.
template <class T, class G, class S>
std::shared_ptr<OptionDefinition> OptionDefinition::MakeValue(std::string name, std::string category, OptionType type,
                                                              G getter, S setter, int sortPriority) {
    // A getter is required because GetValue calls it without a test. This check comes before the
    // one for the name, so a missing getter is reported first.
    if (!getter) {
        throw Core::ArgumentNullException("getter");
    }
    auto option = Make(std::move(name), std::move(category), sortPriority, type);
    option->_getter = [getter = std::move(getter)]() -> OptionValue {
        // Names the alternative explicitly, so the value is held as exactly T and no conversion
        // chooses another one.
        return OptionValue(std::in_place_type<T>, getter());
    };
    // An empty setter must not be wrapped: the lambda would make `_setter` look present, and
    // TrySetValue would call an empty function.
    if (setter) {
        // std::get throws when the variant holds another type; TrySetValue rules that out before
        // it calls the setter.
        option->_setter = [setter = std::move(setter)](const OptionValue& value) { setter(std::get<T>(value)); };
    }
    return option;
}

std::shared_ptr<OptionDefinition> OptionDefinition::FromAction(std::string name, std::string category, Action action,
                                                               int sortPriority) {
    // Checked at creation, so Invoke can call the action without testing it.
    if (!action) {
        throw Core::ArgumentNullException("action");
    }
    auto option = Make(std::move(name), std::move(category), sortPriority, OptionType::Action);
    option->_action = std::move(action);
    return option;
}

std::shared_ptr<OptionDefinition> OptionDefinition::FromBool(std::string name, std::string category,
                                                             std::function<bool()> getter,
                                                             std::function<void(bool)> setter, int sortPriority) {
    return MakeValue<bool>(std::move(name), std::move(category), OptionType::Bool, std::move(getter), std::move(setter),
                           sortPriority);
}

std::shared_ptr<OptionDefinition> OptionDefinition::FromInt(std::string name, std::string category,
                                                            std::function<int()> getter,
                                                            std::function<void(int)> setter, int sortPriority) {
    return MakeValue<int>(std::move(name), std::move(category), OptionType::Int, std::move(getter), std::move(setter),
                          sortPriority);
}

std::shared_ptr<OptionDefinition> OptionDefinition::FromFloat(std::string name, std::string category,
                                                              std::function<float()> getter,
                                                              std::function<void(float)> setter, int sortPriority) {
    return MakeValue<float>(std::move(name), std::move(category), OptionType::Float, std::move(getter),
                            std::move(setter), sortPriority);
}

std::shared_ptr<OptionDefinition> OptionDefinition::FromText(std::string name, std::string category,
                                                             std::function<std::string()> getter,
                                                             std::function<void(std::string)> setter,
                                                             int sortPriority) {
    return MakeValue<std::string>(std::move(name), std::move(category), OptionType::Text, std::move(getter),
                                  std::move(setter), sortPriority);
}

std::shared_ptr<OptionDefinition> OptionDefinition::FromEnum(std::string name, std::string category,
                                                             std::vector<EnumMember> members,
                                                             std::function<int()> getter,
                                                             std::function<void(int)> setter, int sortPriority) {
    auto option = MakeValue<int>(std::move(name), std::move(category), OptionType::Enum, std::move(getter),
                                 std::move(setter), sortPriority);
    // Added after the shared construction, before the caller receives the option. The members only
    // give names to numbers; getter and setter still exchange the int.
    option->_members = std::move(members);
    return option;
}

// When several members share a value, the first in the list gives the name. A value outside the
// list yields nullopt, so a caller needs its own text for it.
std::optional<std::string> OptionDefinition::EnumMemberName(int value) const {
    for (const auto& member : _members) {
        if (member.value == value) {
            return member.name;
        }
    }
    return std::nullopt;
}

void OptionDefinition::Invoke() const {
    // Value options have no `_action`, and calling an empty std::function would throw
    // bad_function_call; this gives an error that names the option instead.
    if (!IsAction()) {
        throw Core::InvalidOperationException("Debug option '" + _name + "' is a value, not an action.");
    }
    _action();
}

OptionValue OptionDefinition::GetValue() const {
    if (IsAction()) {
        throw Core::InvalidOperationException("Debug option '" + _name + "' is an action and has no value.");
    }
    // Reads through the getter on every call; nothing is cached, so the result follows the current
    // state.
    return _getter();
}

bool OptionDefinition::TrySetValue(const OptionValue& value) const {
    // Actions and read-only options are refused with false, not with an exception as in Invoke and
    // GetValue.
    if (IsAction() || !_setter) {
        return false;
    }
    // The type must match exactly, without conversion: an int 3 offered to a Float option returns
    // false and the setter does not run. decay_t strips the const reference that visit passes,
    // which would otherwise match none of the plain types in IsOfType.
    if (!std::visit([this](const auto& held) { return IsOfType<std::decay_t<decltype(held)>>(_type); }, value)) {
        return false;
    }
    _setter(value);
    // True means that the setter was called and returned; the value is not read back to compare.
    return true;
}

} // namespace Platform::DebugPanel
