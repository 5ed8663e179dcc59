/*
 * Checks how a list of network interfaces is turned into a reachability value, and how an override
 * replaces that value. The first test feeds made-up interfaces to Classify, so it doesn't depend
 * on the machine; the second compares with the machine's real interfaces.
 */
#include <gtest/gtest.h>

#include "engine/net/Network.h"

using namespace sr;
using R = NetworkReachability;
using I = Network::Interface;

TEST(Network, ReachabilityFromInterfaces) {
    struct Case {
        const char* what;
        std::vector<I> interfaces;
        R expected;
    } cases[] = {
        {"none", {}, R::NotReachable},
        {"loopback only", {{"lo", true, true, true, true}}, R::NotReachable},
        {"cable unplugged", {{"lo", true, true, true, true}, {"eth0", true, false, false, true}}, R::NotReachable},
        {"up without an address", {{"wlan0", true, true, false, false}}, R::NotReachable},
        {"wifi", {{"lo", true, true, true, true}, {"wlan0", true, true, false, true}}, R::ReachableViaLocalAreaNetwork},
        {"mobile data", {{"rmnet_data0", true, true, false, true}}, R::ReachableViaCarrierDataNetwork},
        {"mobile and wifi", {{"rmnet0", true, true, false, true}, {"wlan0", true, true, false, true}},
         R::ReachableViaLocalAreaNetwork},
    };
    // A loopback interface alone never counts as a network, and in the last row wlan0 wins
    // although rmnet0 is listed first.
    for (const auto& c : cases) EXPECT_EQ(Network::Classify(c.interfaces), c.expected) << c.what;
}

TEST(Network, OverrideWinsUntilCleared) {
    const R real = Network::Reachability();
    EXPECT_EQ(real, Network::Classify(Network::Interfaces()));
    Network::SetOverride(R::NotReachable);
    EXPECT_FALSE(Network::IsReachable());
    Network::SetOverride(R::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Network::Reachability(), R::ReachableViaCarrierDataNetwork);
    // Clearing also matters for later tests in the process, which would otherwise still see the
    // override.
    Network::SetOverride(std::nullopt);
    EXPECT_EQ(Network::Reachability(), real);
}
