/*
 * Decides whether the device has a network by scanning its interfaces for a usable one, unless an
 * override is set. Both public functions go through the one static held by Override, so a value
 * set there answers each later question until an empty one replaces it.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Platform::Net {

namespace {
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}
} // namespace

NetworkReachability InternetReachability() {
    if (Override()) {
        return *Override();
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // Unknown: let the request itself find out.
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    bool reachable = false;
    for (auto* entry = list; entry && !reachable; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address, and then there is no family to
        // read.
        if (!entry->ifa_addr) {
            continue;
        }
        auto family = entry->ifa_addr->sa_family;
        bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        bool loopback = entry->ifa_flags & IFF_LOOPBACK;
        reachable = up && !loopback && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void SetInternetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    Override() = reachability;
}

} // namespace Platform::Net
