// The seaside expedition end to end: the game binary, headless, played by the demo player with
// each bus on a tablet's and a phone's screen, across the lagoon, the drawbridge and the
// crumbling bridge to the finish; and the back key and the home button in the middle of a
// crossing.
#include <algorithm>
#include <map>

#include "GameRun.h"

namespace sr::e2e {
namespace {

class OceanWithEveryBus : public ::testing::TestWithParam<BusOnScreen> {};

TEST_P(OceanWithEveryBus, PaddlesCrossesAndReachesTheFinishWithoutSinkingOrFalling) {
    const BusOnScreen c = GetParam();
    GameRun run("ocean-" + std::to_string(c.bus) + "-" + c.size);
    ASSERT_EQ(run.Run(DemoRunThrough("exp_ocean", c, 21 + c.bus,
                                     "--watch GameOver.m_Stop --watch Bus._TerrainType")),
              0)
        << run.command;
    ExpectPlayedThrough(run, "exp_ocean");

    // Afloat on the lagoon and out again; never down in the channel nor under the water.
    bool paddled = false;
    float lowest = 1e9f, furthest = -1e9f;
    int stops = 0;
    bool stopped = false;
    for (const auto* l : run.Events("watch")) {
        if (l->Field("field") == "m_Stop") {
            // Watched every half second too: count the turns to true.
            bool now = l->Field("value") == "true";
            stops += now && !stopped;
            stopped = now;
            continue;
        }
        paddled |= l->Field("value") == "Water";
        lowest = std::min(lowest, float(l->json.value("wy", 0.0)));
        furthest = std::max(furthest, float(l->json.value("wx", 0.0)));
    }
    EXPECT_TRUE(paddled) << run.dir;
    EXPECT_GT(lowest, -1.5f) << "the bus sank or fell into the channel; " << run.dir;
    EXPECT_GT(furthest, 790) << run.dir;
    EXPECT_EQ(stops, 1);

    std::map<std::string, int> sounds = run.Sounds();
    EXPECT_GE(sounds["water_into"], 1) << "plopped into the lagoon";
    EXPECT_GE(sounds["rotate_up"], 1) << "the drawbridge";
    EXPECT_GE(sounds["rock_crack"], 1) << "the crumbling bridge";
    EXPECT_GE(sounds["bridge_light"], 3) << "the lamps";
    EXPECT_EQ(sounds["suny_road_trip_short8s"], 1);
    EXPECT_EQ(sounds["engine_stop"], 1);

    ExpectChildsPaceWithoutErrors(run);
}

INSTANTIATE_TEST_SUITE_P(Buses, OceanWithEveryBus, ::testing::ValuesIn(EveryBusOnBothScreens()),
                         BusOnScreenName);

// --- leaving in the middle of a crossing ---

struct Crossing {
    const char* name;
    float startX;
    double when;      // seconds after the start: the bus is on the crossing
    const char* how;  // "back-yes", "back-no", "home"
};

class LeavingMidCrossing : public ::testing::TestWithParam<Crossing> {};

TEST_P(LeavingMidCrossing, EndsCleanlyOrCarriesOn) {
    const Crossing c = GetParam();
    const std::string how = c.how;
    GameRun run(std::string("crossing-") + c.name + "-" + how);
    // The bus starts a little before the crossing (every bus from the same place).
    const Leaving leave = LeaveAt(how, c.when, 1.5);
    const std::string options = "--seed 3 --scene exp_ocean --set MgrData._Bus={\\\"_ID\\\":2}" +
                                BusesStartAt(c.startX) + " --watch Bus._TerrainType --watch-every 0.25" +
                                leave.options;
    ASSERT_EQ(run.Run(options, leave.input), 0) << run.command;
    // Where the bus was when it happened: on the crossing.
    float x = -1e9f;
    for (const auto* l : run.Events("watch"))
        if (l->t <= c.when) x = float(l->json.value("wx", 0.0));
    EXPECT_GT(x, c.startX + 3) << run.dir;

    ExpectLeftOrCarriedOn(run, how);
}

INSTANTIATE_TEST_SUITE_P(
    Ocean, LeavingMidCrossing,
    ::testing::Values(Crossing{"lagoon", 212, 5.5, "back-yes"}, Crossing{"lagoon", 212, 5.5, "back-no"},
                      Crossing{"lagoon", 212, 5.5, "home"}, Crossing{"drawbridge", 288, 3.2, "back-yes"},
                      Crossing{"drawbridge", 288, 3.2, "back-no"}, Crossing{"drawbridge", 288, 3.2, "home"}),
    [](const auto& i) {
        std::string how = i.param.how;
        std::replace(how.begin(), how.end(), '-', '_');
        return std::string(i.param.name) + "_" + how;
    });

}  // namespace
}  // namespace sr::e2e
