// The town expedition end to end: the game binary, headless, played by the demo player with
// each bus on a tablet's and a phone's screen, past the van, the jeep, the level crossing, the
// balloons, the flinging car and the ball pit to the fireworks at the finish; the back key and
// the home button while the balloons hold the bus or the train crosses; tap storms on the boat
// and the jewel box; and a bus backing into the van.
#include <algorithm>
#include <cstdio>
#include <map>

#include "GameRun.h"

namespace sr::e2e {
namespace {

class TownWithEveryBus : public ::testing::TestWithParam<BusOnScreen> {};

TEST_P(TownWithEveryBus, DrivesThroughTheTownsTrafficAndEventsToTheFireworks) {
    const BusOnScreen c = GetParam();
    GameRun run("town-" + std::to_string(c.bus) + "-" + c.size);
    ASSERT_EQ(run.Run(DemoRunThrough("exp_town", c, 41 + c.bus,
                                     "--watch Mgr_Exp._LiftUp --watch Bus._TerrainType")),
              0)
        << run.command;
    ExpectPlayedThrough(run, "exp_town");

    // Lifted by the balloons once and set down again; never below the road.
    int lifts = 0;
    bool lifted = false;
    float lowest = 1e9f, highest = -1e9f, furthest = -1e9f;
    for (const auto* l : run.Events("watch")) {
        if (l->Field("field") == "_LiftUp") {
            bool now = l->Field("value") == "true";
            lifts += now && !lifted;
            lifted = now;
            continue;
        }
        lowest = std::min(lowest, float(l->json.value("wy", 0.0)));
        highest = std::max(highest, float(l->json.value("wy", 0.0)));
        furthest = std::max(furthest, float(l->json.value("wx", 0.0)));
    }
    // A balloon the bus touches drifts off now and then (three in ten) instead of lifting it.
    EXPECT_LE(lifts, 1) << run.dir;
    EXPECT_FALSE(lifted) << "the balloons let go; " << run.dir;
    EXPECT_GT(lowest, 0.2f) << "the bus sank into the road; " << run.dir;
    EXPECT_GT(furthest, 935) << run.dir;

    std::map<std::string, int> sounds = run.Sounds();
    EXPECT_EQ(sounds["player_hit"], 1) << "the van bumps once";
    EXPECT_GE(sounds["cartoon_horn_1"], 1) << "the jeep";
    EXPECT_EQ(sounds["cartoon_train-horn"], 1) << "the train past the bus, in view";
    EXPECT_GE(sounds["balloon_fly"], 1);
    if (lifts) {
        EXPECT_GT(highest, 2.5f) << "up in the air; " << run.dir;
        EXPECT_GE(sounds["ballon_break"], 1) << "the balloons popped at their exit";
    }
    EXPECT_GE(sounds["car_falldown_hit"], 1) << "the ball pit";
    EXPECT_GE(sounds["coin_magic"], 5) << "the coins";
    EXPECT_EQ(sounds["box_open"], 1) << "the jewel box";
    EXPECT_GE(sounds["item_collect_1"], 2) << "the treasure and the gift";
    EXPECT_GE(sounds["mud_splat_cake"], 2) << "the sand and the gift box";
    EXPECT_EQ(sounds["fireworks_1"] + sounds["fireworks_2"] + sounds["fireworks_3"], 1);
    EXPECT_EQ(sounds["engine_stop"], 1);

    ExpectChildsPaceWithoutErrors(run);
}

INSTANTIATE_TEST_SUITE_P(Buses, TownWithEveryBus, ::testing::ValuesIn(EveryBusOnBothScreens()),
                         BusOnScreenName);

// --- leaving while an event holds the bus ---

struct Hold {
    const char* name;
    float startX;
    double when;        // seconds after the start: the event has the bus (a finger drives a
                        // little sooner than the demo player)
    const char* watch;  // the field that says so
    const char* value;  // and its value then
    const char* how;    // "back-yes", "back-no", "home"
};

void PrintTo(const Hold& c, std::ostream* os) { *os << c.name << " " << c.how; }

class LeavingMidEvent : public ::testing::TestWithParam<Hold> {};

TEST_P(LeavingMidEvent, EndsCleanlyOrCarriesOn) {
    const Hold c = GetParam();
    const std::string how = c.how;
    GameRun run(std::string("town-") + c.name + "-" + how);
    // The bus starts a little before the event (every bus from the same place).
    const Leaving leave = LeaveAt(how, c.when, 0.5);
    const std::string options = "--seed 5 --scene exp_town --set MgrData._Bus={\\\"_ID\\\":2}" +
                                BusesStartAt(c.startX) + " --watch " + c.watch + " --watch-every 0.25" +
                                leave.options;
    ASSERT_EQ(run.Run(options, leave.input), 0) << run.command;
    // The event had the bus when it happened.
    std::string then;
    for (const auto* l : run.Events("watch"))
        if (l->t <= c.when) then = l->Field("value");
    EXPECT_EQ(then, c.value) << run.dir;

    ExpectLeftOrCarriedOn(run, how);
}

INSTANTIATE_TEST_SUITE_P(
    Town, LeavingMidEvent,
    ::testing::Values(Hold{"balloons", 486, 3.4, "Mgr_Exp._LiftUp", "true", "back-yes"},
                      Hold{"balloons", 486, 3.4, "Mgr_Exp._LiftUp", "true", "back-no"},
                      Hold{"balloons", 486, 2.8, "Mgr_Exp._LiftUp", "true", "home"},
                      Hold{"train", 325, 4.5, "Train.m_TrainState", "Driving", "back-yes"},
                      Hold{"train", 325, 4.5, "Train.m_TrainState", "Driving", "back-no"},
                      Hold{"train", 325, 4.5, "Train.m_TrainState", "Driving", "home"}),
    [](const auto& i) {
        std::string how = i.param.how;
        std::replace(how.begin(), how.end(), '-', '_');
        return std::string(i.param.name) + "_" + how;
    });

// --- tap storms ---

struct Storm {
    const char* name;
    float busX;         // the bus stands here, the prop in view ahead
    const char* watch;  // a field of the prop's component: where it is on screen
    int up;             // pixels from its foot up to where a finger finds it
    const char* answer;  // the clip that says it was tapped
};

void PrintTo(const Storm& c, std::ostream* os) { *os << c.name; }

class TapStorm : public ::testing::TestWithParam<Storm> {};

// Twelve taps in 0.4 s, as a small child drums on what it likes: answered once.
TEST_P(TapStorm, IsAnsweredOnce) {
    const Storm c = GetParam();
    const std::string options = "--seed 2 --scene exp_town --set MgrData._Bus={\\\"_ID\\\":2}" +
                                BusesStartAt(c.busX) + " --watch " + c.watch + " --watch-every 0.5";
    GameRun look(std::string("storm-look-") + c.name);
    ASSERT_EQ(look.Run(options + " --quit-after 2.1"), 0) << look.command;
    const auto seen = look.Events("watch");
    ASSERT_FALSE(seen.empty()) << look.dir;
    const int x = seen.back()->json.value("x", 0), y = seen.back()->json.value("y", 0) - c.up;
    ASSERT_TRUE(x > 0 && x < 1024 && y > 0 && y < 768) << "in view; " << look.dir;

    std::string input;
    char line[160];
    for (int i = 0; i < 12; ++i) {
        const double t = 2.0 + i * 0.034;
        std::snprintf(line, sizeof line,
                      "{\"t\":%.3f,\"type\":\"down\",\"id\":0,\"x\":%d,\"y\":%d}\n"
                      "{\"t\":%.3f,\"type\":\"up\",\"id\":0,\"x\":%d,\"y\":%d}\n",
                      t, x, y, t + 0.017, x, y);
        input += line;
    }
    GameRun run(std::string("storm-") + c.name);
    ASSERT_EQ(run.Run(options + " --quit-after 6", input), 0) << run.command;
    std::map<std::string, int> sounds = run.Sounds();
    EXPECT_EQ(sounds[c.answer], 1) << run.dir;
    EXPECT_EQ(sounds["box_close"], 0) << "no tap after the first counted; " << run.dir;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

INSTANTIATE_TEST_SUITE_P(Town, TapStorm,
                         ::testing::Values(Storm{"boat", 414, "OnClickShip.m_ShipState", 35, "parachute-open"},
                                           Storm{"jewel_box", 390, "JewelryEvent.m_BoxState", 55, "box_open"}),
                         [](const auto& i) { return std::string(i.param.name); });

// --- backing into the traffic ---

// A finger drives past the van's marker, then holds left of the bus as the van comes up behind
// it, then right again: the van bumps the bus once, and the bus drives on upright to the first
// station.
TEST(TownTraffic, TheBusBackingIntoTheVanIsBumpedOnceAndDrivesOn) {
    GameRun run("town-reverse");
    const std::string input =
        "{\"t\":1.0,\"type\":\"down\",\"id\":0,\"x\":900,\"y\":500}\n{\"t\":4.5,\"type\":\"up\",\"id\":0,"
        "\"x\":900,\"y\":500}\n"
        "{\"t\":4.7,\"type\":\"down\",\"id\":0,\"x\":120,\"y\":500}\n{\"t\":4.9,\"type\":\"up\",\"id\":0,"
        "\"x\":120,\"y\":500}\n"
        "{\"t\":5.3,\"type\":\"down\",\"id\":0,\"x\":120,\"y\":500}\n{\"t\":9.0,\"type\":\"up\",\"id\":0,"
        "\"x\":120,\"y\":500}\n"
        "{\"t\":10.0,\"type\":\"down\",\"id\":0,\"x\":900,\"y\":500}\n{\"t\":24.0,\"type\":\"up\",\"id\":0,"
        "\"x\":900,\"y\":500}\n";
    ASSERT_EQ(run.Run("--seed 9 --scene exp_town --set MgrData._Bus={\\\"_ID\\\":4}" + BusesStartAt(60) +
                          " --watch Bus._TerrainType --watch-every 0.25 --quit-after 26",
                      input),
              0)
        << run.command;
    std::map<std::string, int> sounds = run.Sounds();
    EXPECT_EQ(sounds["player_hit"], 1) << run.dir;
    float reversedTo = 1e9f, last = 0, lowest = 1e9f;
    for (const auto* l : run.Events("watch")) {
        const float x = float(l->json.value("wx", 0.0));
        if (l->t > 5 && l->t < 10) reversedTo = std::min(reversedTo, x);
        last = x;
        lowest = std::min(lowest, float(l->json.value("wy", 0.0)));
    }
    EXPECT_LT(reversedTo, 95) << "it backed up; " << run.dir;
    EXPECT_GT(last, 150) << "and drove on; " << run.dir;
    EXPECT_GT(lowest, 0.2f) << run.dir;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

}  // namespace
}  // namespace sr::e2e
