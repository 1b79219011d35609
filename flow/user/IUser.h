#pragma once

#include "flow/user/ProfileValue.h"
#include "platform/core/Event.h"
#include "platform/core/TypeName.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::User {

// Who the player is, and a small store of per-player facts. Callers of GetAttribute and SetAttribute
// include platform/json/JsonBinding.h (see ProfileValue).
class IUser {
public:
    virtual ~IUser() = default;

    // Raised after the whole profile was replaced.
    Platform::Core::Event<> ProfileChanged;

    // The player id; none until known.
    virtual const std::optional<std::string>& Id() const = 0;
    virtual bool HasAttribute(const std::string& key) const = 0;

    // `defaultValue` for a missing key or a value that cannot be read as T (logged); T{} for a none value.
    template <class T>
    T GetAttribute(const std::string& key, T defaultValue = T{}) const {
        const ProfileValue* value = FindAttribute(key);
        if (!value) {
            return defaultValue;
        }
        if (value->IsNone()) {
            return T{};
        }
        try {
            return value->template As<T>();
        } catch (const std::exception& failure) {
            OnCastFailed(*value, Platform::Core::TypeName<T>(), failure);
            return defaultValue;
        }
    }

    template <class T>
    void SetAttribute(const std::string& key, T value) {
        SetAttributeValue(key, ProfileValue::Of(std::move(value)));
    }

protected:
    virtual const ProfileValue* FindAttribute(const std::string& key) const = 0;
    virtual void SetAttributeValue(const std::string& key, ProfileValue value) = 0;
    virtual void OnCastFailed(const ProfileValue& value, const std::string& typeName,
                              const std::exception& failure) const = 0;
};

} // namespace Quillmoor::Fablegrove::User
