/*
 * Answers whether the device has a network from local knowledge alone. Reachability returns a
 * fixed answer if one is set; otherwise it asks the browser, judges the machine's interface list,
 * or assumes a local network where no list can be had. Interfaces only gathers facts and Classify
 * only judges them, so the judgement also works on a made-up list. The fixed answer is the one
 * piece of state kept between calls, and a mutex guards it.
 */
#include "engine/net/Network.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#elif __has_include(<ifaddrs.h>)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#define SR_HAVE_IFADDRS 1
#endif

namespace sr {

namespace {
std::mutex& OverrideMutex() {
    static std::mutex m;
    return m;
}
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> o;
    return o;
}

bool IsCarrier(std::string_view name) {
    for (std::string_view prefix : {"rmnet", "wwan", "ccmni", "pdp_ip", "rev_rmnet"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}
}  // namespace

void Network::SetOverride(std::optional<NetworkReachability> answer) {
    std::lock_guard lock(OverrideMutex());
    Override() = answer;
}

NetworkReachability Network::Classify(const std::vector<Interface>& interfaces) {
    NetworkReachability best = NetworkReachability::NotReachable;
    for (const auto& i : interfaces) {
        if (i.loopback || !i.up || !i.running || !i.hasAddress) continue;
        // The first usable interface that is not a carrier settles the answer, while a carrier is
        // only remembered in case a better one follows. So rmnet0 then wlan0 gives the local
        // network, rmnet0 alone the carrier.
        if (!IsCarrier(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        best = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    return best;
}

std::vector<Network::Interface> Network::Interfaces() {
    std::vector<Interface> out;
#ifdef SR_HAVE_IFADDRS
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // getifaddrs lists an interface once per address, so a name can recur; its entries are
        // merged into one.
        auto it = std::find_if(out.begin(), out.end(), [&](const Interface& i) { return i.name == a->ifa_name; });
        if (it == out.end()) {
            out.push_back({a->ifa_name});
            it = out.end() - 1;
        }
        it->up = it->up || (a->ifa_flags & IFF_UP);
        it->running = it->running || (a->ifa_flags & IFF_RUNNING);
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
        // An entry may have no address at all, so the pointer is tested before its family.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            it->hasAddress = true;
    }
    freeifaddrs(list);
#endif
    return out;
}

NetworkReachability Network::Reachability() {
    {
        std::lock_guard lock(OverrideMutex());
        if (Override()) return *Override();
    }
#ifdef __EMSCRIPTEN__
    // The page cannot list interfaces (its libc's getifaddrs has no netlink to ask, and would
    // say offline): the browser's own word on being online is the answer.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable;
#elif defined(SR_HAVE_IFADDRS)
    return Classify(Interfaces());
#else
    // No interface list on this platform: let the requests themselves find out.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
#endif
}

}  // namespace sr
