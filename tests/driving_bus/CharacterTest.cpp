// Each bus has its own character: held right over the same hills, the light, nippy ones pull
// away from the heavy, stately ones, and every one of them gets over the hills.
#include <algorithm>
#include <array>

#include "BusFixture.h"

namespace sr::test {
namespace {

TEST_F(BusScene, OverTheSameHillsEachBusGoesItsOwnPace) {
    std::array<double, 6> arrival{};
    std::array<float, 6> mass{};
    for (int id = 0; id < 6; ++id) {
        Start(id, 0, 0, EngineHarness::PhysicsPaced(), 1, HillyRoadScene());
        mass[size_t(id)] = Body().mass();
        for (auto& w : bus->_Wheels) mass[size_t(id)] += w->GetComponent<Rigidbody2D>()->mass();
        Vec2 at = BesideBus(250);
        Press(at);
        int frames = 0;
        for (; frames < 20 * 50 && X() < 100; ++frames) {
            h->Move(0, BesideBus(250).x, BesideBus(250).y);
            h->Frame();
        }
        Lift(at);
        h->Frame();
        ASSERT_GE(X(), 100) << "bus " << id << " did not get over the hills";
        arrival[size_t(id)] = frames * 0.02;
    }
    auto [quickest, slowest] = std::minmax_element(arrival.begin(), arrival.end());
    EXPECT_GT(*slowest - *quickest, 1.5) << "all six at " << *quickest << " s";
    auto [lightest, heaviest] = std::minmax_element(mass.begin(), mass.end());
    EXPECT_GT(*heaviest - *lightest, 8) << "they weigh alike";
    EXPECT_LT(arrival[size_t(lightest - mass.begin())], arrival[size_t(heaviest - mass.begin())])
        << "the lightest bus is the quicker one";
}

}  // namespace
}  // namespace sr::test
