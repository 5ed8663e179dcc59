#pragma once
// Network reachability: whether the device has a network at all. It is a cheap local check
// (an interface other than loopback is up and has an address); it sends nothing, so "reachable"
// does not promise that a server answers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sr {

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Network {
public:
    static NetworkReachability Reachability();
    static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }
    // Tests and offline runs: a fixed answer; nullopt returns to the real check.
    static void SetOverride(std::optional<NetworkReachability> answer);

    struct Interface {
        std::string name;
        bool up = false, running = false, loopback = false, hasAddress = false;
    };
    // The answer for a set of interfaces: the best one wins; mobile data interfaces (rmnet,
    // wwan, ccmni, pdp_ip) count as carrier networks.
    static NetworkReachability Classify(const std::vector<Interface>& interfaces);
    static std::vector<Interface> Interfaces();
};

}  // namespace sr
