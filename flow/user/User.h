/*
 * Holds the player id and the profile map, and supplies the storage behind the typed access of
 * IUser. GetAttribute reads through FindAttribute and reports a failed conversion to OnCastFailed;
 * SetAttribute ends in SetAttributeValue. The id and the profile are independent, so replacing one
 * leaves the other alone.
 */
#pragma once

#include "flow/user/IUser.h"
#include "flow/user/ProfileValue.h"
#include "framework/logging/Log.h"
#include "platform/core/Event.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::User {

class User final : public IUser {
public:
    User();

    // Raised after one attribute was set, with its key.
    Platform::Core::Event<const std::string&> AttributeChanged;

    const std::optional<std::string>& Id() const override { return _id; }
    // Raises no event; code that copied the id has to read it again.
    void SetId(std::optional<std::string> id) { _id = std::move(id); }

    const ProfileMap& Profile() const { return _profile; }
    // Replaces the whole profile; none is refused with a logged error.
    void SetProfile(std::optional<ProfileMap> profile);

    // Also true for a key whose value is none, for which GetAttribute returns T{} and not the
    // caller's default.
    bool HasAttribute(const std::string& key) const override { return _profile.contains(key); }

protected:
    const ProfileValue* FindAttribute(const std::string& key) const override;
    void SetAttributeValue(const std::string& key, ProfileValue value) override;
    void OnCastFailed(const ProfileValue& value, const std::string& typeName,
                      const std::exception& failure) const override;

private:
    Log _log;
    std::optional<std::string> _id;
    ProfileMap _profile;
};

} // namespace Quillmoor::Fablegrove::User
