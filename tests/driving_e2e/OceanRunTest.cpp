// The seaside expedition end to end: the game binary, headless, played by the demo player with
// each bus on a tablet's and a phone's screen, across the lagoon, the drawbridge and the
// crumbling bridge to the finish; and the back key and the home button in the middle of a
// crossing.
#include <algorithm>
#include <cstdio>
#include <map>

#include "GameRun.h"

namespace sr::e2e {
namespace {

struct OceanCase {
    int bus;
    const char* size;
};

void PrintTo(const OceanCase& c, std::ostream* os) { *os << "bus " << c.bus << " at " << c.size; }

std::string Options(const OceanCase& c) {
    return "--seed " + std::to_string(21 + c.bus) + " --size " + c.size +
           " --scene select_exp --set MgrData._Bus={\\\"_ID\\\":" + std::to_string(c.bus) +
           "} --autoplay --autoplay-bus " + std::to_string(c.bus) +
           " --autoplay-exp exp_ocean --watch GameOver.m_Stop --watch Bus._TerrainType --watch-every 0.5 --quit-after 330";
}

class OceanWithEveryBus : public ::testing::TestWithParam<OceanCase> {};

TEST_P(OceanWithEveryBus, PaddlesCrossesAndReachesTheFinishWithoutSinkingOrFalling) {
    const OceanCase c = GetParam();
    GameRun run("ocean-" + std::to_string(c.bus) + "-" + c.size);
    ASSERT_EQ(run.Run(Options(c)), 0) << run.command;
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

    std::map<std::string, int> sounds;
    for (const auto* l : run.Events("sound")) ++sounds[l->Field("clip")];
    EXPECT_GE(sounds["water_into"], 1) << "plopped into the lagoon";
    EXPECT_GE(sounds["rotate_up"], 1) << "the drawbridge";
    EXPECT_GE(sounds["rock_crack"], 1) << "the crumbling bridge";
    EXPECT_GE(sounds["bridge_light"], 3) << "the lamps";
    EXPECT_EQ(sounds["suny_road_trip_short8s"], 1);
    EXPECT_EQ(sounds["engine_stop"], 1);

    const double driving = run.DrivingSeconds();
    EXPECT_GE(driving, 90) << "bus " << c.bus << " at " << c.size;
    EXPECT_LE(driving, 120) << "bus " << c.bus << " at " << c.size;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
    RecordProperty("driving_seconds", std::to_string(driving));
}

std::vector<OceanCase> EveryBusOnBothScreens() {
    std::vector<OceanCase> out;
    for (const char* size : {"1024x768", "1792x768"})
        for (int bus = 0; bus < 6; ++bus) out.push_back({bus, size});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Buses, OceanWithEveryBus, ::testing::ValuesIn(EveryBusOnBothScreens()),
                         [](const ::testing::TestParamInfo<OceanCase>& i) {
                             return "Bus" + std::to_string(i.param.bus) + "_" +
                                    (std::string(i.param.size) == "1024x768" ? "4x3" : "21x9");
                         });

// --- leaving in the middle of a crossing ---

// The bus starts a little before a crossing (every bus from the same place).
std::string StartAt(float x) {
    char pos[48];
    std::snprintf(pos, sizeof pos, "[%.1f,1.7,0]", x);
    std::string list = "[";
    for (int i = 0; i < 6; ++i) list += std::string(i ? "," : "") + pos;
    return " --set Mgr_Exp._BusInitPos=" + list + "]";
}

struct Crossing {
    const char* name;
    float startX;
    double when;     // seconds after the start: the bus is on the crossing
    const char* how;  // "back-yes", "back-no", "home"
};

class LeavingMidCrossing : public ::testing::TestWithParam<Crossing> {};

TEST_P(LeavingMidCrossing, EndsCleanlyOrCarriesOn) {
    const Crossing c = GetParam();
    const std::string how = c.how;
    GameRun run(std::string("crossing-") + c.name + "-" + how);
    std::string options = "--seed 3 --scene exp_ocean --set MgrData._Bus={\\\"_ID\\\":2}" + StartAt(c.startX) +
                          " --watch Bus._TerrainType --watch-every 0.25";
    char line[640];
    std::string input;
    if (how == "home") {
        // A finger holds right, lets go on the crossing, and a grown-up taps home twice.
        std::snprintf(line, sizeof line,
                      "{\"t\":1.5,\"type\":\"down\",\"id\":0,\"x\":900,\"y\":500}\n"
                      "{\"t\":%.2f,\"type\":\"up\",\"id\":0,\"x\":900,\"y\":500}\n"
                      "{\"t\":%.2f,\"type\":\"down\",\"id\":0,\"x\":84,\"y\":84}\n{\"t\":%.2f,\"type\":\"up\",\"id\":0,\"x\":84,\"y\":84}\n"
                      "{\"t\":%.2f,\"type\":\"down\",\"id\":0,\"x\":84,\"y\":84}\n{\"t\":%.2f,\"type\":\"up\",\"id\":0,\"x\":84,\"y\":84}\n",
                      c.when, c.when + 0.1, c.when + 0.2, c.when + 0.9, c.when + 1.0);
        input = line;
        options += " --quit-after " + std::to_string(c.when + 8);
    } else {
        std::snprintf(line, sizeof line, "{\"t\":%.2f,\"type\":\"back\"}\n", c.when);
        input = line;
        const bool yes = how == "back-yes";
        options += std::string(" --autoplay --autoplay-answer ") + (yes ? "yes" : "no") + " --quit-after " +
                   (yes ? std::to_string(c.when + 10) : "300");
    }
    ASSERT_EQ(run.Run(options, input), 0) << run.command;
    // Where the bus was when it happened: on the crossing.
    float x = -1e9f;
    for (const auto* l : run.Events("watch"))
        if (l->t <= c.when) x = float(l->json.value("wx", 0.0));
    EXPECT_GT(x, c.startX + 3) << run.dir;

    auto scenes = run.Scenes();
    auto steps = run.AutoplaySteps();
    const bool home = how != "back-no";
    if (home) {
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), "title"), scenes.end()) << run.dir;
    } else {
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "answer no"), 1) << run.dir;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "done"), 1) << "carried on to the finish; " << run.dir;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0) << run.dir;
    }
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

INSTANTIATE_TEST_SUITE_P(Ocean, LeavingMidCrossing,
                         ::testing::Values(Crossing{"lagoon", 212, 5.5, "back-yes"}, Crossing{"lagoon", 212, 5.5, "back-no"},
                                           Crossing{"lagoon", 212, 5.5, "home"},
                                           Crossing{"drawbridge", 288, 3.2, "back-yes"},
                                           Crossing{"drawbridge", 288, 3.2, "back-no"},
                                           Crossing{"drawbridge", 288, 3.2, "home"}),
                         [](const auto& i) {
                             std::string how = i.param.how;
                             std::replace(how.begin(), how.end(), '-', '_');
                             return std::string(i.param.name) + "_" + how;
                         });

}  // namespace
}  // namespace sr::e2e
