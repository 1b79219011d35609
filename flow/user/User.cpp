/*
 * Keeps the player's profile in memory and raises ProfileChanged after a full replacement and
 * AttributeChanged after a single write. The map is updated before either event, so handlers
 * already read the new state.
 */
#include "flow/user/User.h"

#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::User {

User::User() : _log(LogManager::GetLogger(LogChannels::User)) {}

void User::SetProfile(std::optional<ProfileMap> profile) {
    if (!profile) {
        _log.Error("Failed to update user profile");
        return;
    }
    _profile = std::move(*profile);
    ProfileChanged.Raise();
}

const ProfileValue* User::FindAttribute(const std::string& key) const {
    auto found = _profile.find(key);
    // Points into _profile, so it must not be kept past the next change.
    return found == _profile.end() ? nullptr : &found->second;
}

void User::SetAttributeValue(const std::string& key, ProfileValue value) {
    _profile.insert_or_assign(key, std::move(value));
    // Raised even if the new value equals the old one.
    AttributeChanged.Raise(key);
}

void User::OnCastFailed(const ProfileValue& value, const std::string& typeName, const std::exception& failure) const {
    _log.Error("Failed to cast " + value.TypeName() + " to " + typeName + ": " + failure.what());
}

} // namespace Quillmoor::Fablegrove::User
