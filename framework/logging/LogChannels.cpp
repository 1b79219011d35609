/*
 * Keeps one table of channel names and values, which serves both the public member list and the
 * conversion of a mask to text. The table's order matters: ToString walks it backwards to break a
 * mask up and forwards to write the names, so a new member must go in at its place by value.
 */
#include "framework/logging/LogChannels.h"

#include <array>
#include <string_view>
#include <utility>

namespace Quillmoor::Fablegrove {

namespace {

using Member = std::pair<uint32_t, std::string_view>;

// Ascending by unsigned value, so the composite All sits between Tutorial and Hint.
constexpr std::array<Member, 30> Members{{
    {0x00000001, "None"},     {0x00000002, "Engine"},    {0x00000004, "System"},
    {0x00000008, "UI"},       {0x00000010, "Analytics"}, {0x00000020, "Orchestration"},
    {0x00000040, "Network"},  {0x00000080, "Merge"},     {0x00000100, "Debug"},
    {0x00000200, "Builder"},  {0x00000400, "Game"},      {0x00000800, "User"},
    {0x00001000, "Audio"},    {0x00002000, "Balance"},   {0x00004000, "Purchase"},
    {0x00008000, "Swrve"},    {0x00010000, "Deeplink"},  {0x00020000, "LocalNotification"},
    {0x00040000, "Kafka"},    {0x00080000, "Singular"},  {0x00100000, "Amplitude"},
    {0x00200000, "Loading"},  {0x00400000, "LogIn"},     {0x00800000, "Store"},
    {0x01000000, "Quest"},    {0x02000000, "Book"},      {0x04000000, "Scenario"},
    {0x08000000, "Tutorial"}, {0x0FFFFFFE, "All"},       {0x10000000, "Hint"},
}};

constexpr std::array<LogChannelMember, Members.size()> MakePublicMembers() {
    std::array<LogChannelMember, Members.size()> result{};
    for (std::size_t i = 0; i < Members.size(); ++i) {
        result[i] = LogChannelMember{static_cast<LogChannels>(Members[i].first), Members[i].second};
    }
    return result;
}

// Built at compile time with static storage, so the span handed out by LogChannelMembers() stays
// valid for the whole run.
constexpr auto PublicMembers = MakePublicMembers();

} // namespace

std::span<const LogChannelMember> LogChannelMembers() {
    return PublicMembers;
}

std::string ToString(LogChannels channels) {
    const auto value = static_cast<uint32_t>(channels);
    // An exact match wins, so All gives its own name and is not broken up into its channels.
    for (const auto& [bits, name] : Members) {
        if (bits == value) {
            return std::string(name);
        }
    }

    // Largest members first, the way a flags enum decomposes a combination.
    std::array<bool, Members.size()> taken{};
    uint32_t remaining = value;
    // The index is tested before it is decremented, so the loop reaches entry 0 without wrapping.
    // Taken bits are cleared, which keeps members inside a composite from being named again: for
    // None|All, 0x0FFFFFFF, All leaves 0x00000001, then None leaves 0, and the text is "None,
    // All".
    for (std::size_t i = Members.size(); i-- > 0 && remaining != 0;) {
        if ((remaining & Members[i].first) == Members[i].first) {
            taken[i] = true;
            remaining &= ~Members[i].first;
        }
    }
    // Zero needs its own test, because it leaves no remaining bits yet names no member. The number
    // is signed: ~None is 0xFFFFFFFE, its top three bits match no member, and the text is "-2".
    if (remaining != 0 || value == 0) {
        return std::to_string(static_cast<int32_t>(channels));
    }

    std::string text;
    for (std::size_t i = 0; i < Members.size(); ++i) {
        if (taken[i]) {
            if (!text.empty()) {
                text += ", ";
            }
            text += Members[i].second;
        }
    }
    return text;
}

} // namespace Quillmoor::Fablegrove
