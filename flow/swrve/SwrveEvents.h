/*
 * Holds the event names as the text that is sent, dots and letter case included, so changing a
 * value changes the event while renaming a constant does not. "Store.closed" has a lower-case
 * second part, unlike the other names.
 */
#pragma once

namespace Quillmoor::Fablegrove::Swrve {

// The custom events the game sends to the engagement service, all without payload.
struct SwrveEvents {
    static constexpr const char* LobbyLoad = "Lobby.Load";
    static constexpr const char* LobbyLoadRepeat = "Lobby.Load.Repeat";
    static constexpr const char* LocationStart = "Location.Start";
    static constexpr const char* LowOnEnergy = "LowOn.Energy";
    static constexpr const char* OrangeryGameLoad = "OrangeryGame.Load";
    static constexpr const char* OutOfEnergy = "OutOf.Energy";
    static constexpr const char* OutOfHard = "OutOf.Hard";
    static constexpr const char* OutOfToken = "OutOf.Token";
    static constexpr const char* PotionGameLoad = "PotionGame.Load";
    static constexpr const char* StoreClosed = "Store.closed";
};

} // namespace Quillmoor::Fablegrove::Swrve
