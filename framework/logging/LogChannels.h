#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove {

// One flag per area of the game; the enabled set is a mask kept in the preferences store.
enum class LogChannels : int32_t {
    None = 0x00000001,
    Engine = 0x00000002,
    System = 0x00000004,
    UI = 0x00000008,
    Analytics = 0x00000010,
    Orchestration = 0x00000020,
    Network = 0x00000040,
    Merge = 0x00000080,
    Debug = 0x00000100,
    Builder = 0x00000200,
    Game = 0x00000400,
    User = 0x00000800,
    Audio = 0x00001000,
    Balance = 0x00002000,
    Purchase = 0x00004000,
    Swrve = 0x00008000,
    Deeplink = 0x00010000,
    LocalNotification = 0x00020000,
    Kafka = 0x00040000,
    Singular = 0x00080000,
    Amplitude = 0x00100000,
    Loading = 0x00200000,
    LogIn = 0x00400000,
    Store = 0x00800000,
    Quest = 0x01000000,
    Book = 0x02000000,
    Scenario = 0x04000000,
    Tutorial = 0x08000000,
    Hint = 0x10000000,
    // Engine through Tutorial: neither None nor Hint, so Hint stays quiet until switched on.
    All = 0x0FFFFFFE,
};

constexpr LogChannels operator|(LogChannels a, LogChannels b) {
    return static_cast<LogChannels>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr LogChannels operator&(LogChannels a, LogChannels b) {
    return static_cast<LogChannels>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr LogChannels operator^(LogChannels a, LogChannels b) {
    return static_cast<LogChannels>(static_cast<int32_t>(a) ^ static_cast<int32_t>(b));
}
constexpr LogChannels operator~(LogChannels a) {
    return static_cast<LogChannels>(~static_cast<int32_t>(a));
}
constexpr LogChannels& operator|=(LogChannels& a, LogChannels b) {
    return a = a | b;
}
constexpr LogChannels& operator&=(LogChannels& a, LogChannels b) {
    return a = a & b;
}
constexpr LogChannels& operator^=(LogChannels& a, LogChannels b) {
    return a = a ^ b;
}

// The member name ("Network", "All"). A combination that is no single member is written like a flags
// enum's text: the members that make it up, in ascending order, joined by ", " ("Merge, Hint"; larger
// members such as All are taken first, so All|Hint is "All, Hint"). A value with bits no member covers
// (0 included) is written as its decimal number.
std::string ToString(LogChannels channels);

struct LogChannelMember {
    LogChannels Value;
    std::string_view Name;
};
// Every member with its name, ascending by value (the composite All sits between Tutorial and Hint).
std::span<const LogChannelMember> LogChannelMembers();

} // namespace Quillmoor::Fablegrove
