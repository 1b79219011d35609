#pragma once

#include <optional>

namespace Platform::Net {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Whether the device has a network at all: some interface other than loopback is up. It says nothing
// about a particular server being reachable.
NetworkReachability InternetReachability();

// Tests (and the offline debug switch) replace what the device reports; none restores the real answer.
void SetInternetReachabilityOverride(std::optional<NetworkReachability> reachability);

} // namespace Platform::Net
