// The sky expedition end to end: the game binary, headless, played by the demo player with each
// bus on a tablet's and a phone's screen, thrown over the gap, shot up to a cloud, round the
// loop, under the meteor shower and lifted by the bubbles to the finish; the back key and the
// home button while a mechanism holds the bus; and a bus that backs into the loop.
#include <algorithm>
#include <cstdio>
#include <map>

#include "GameRun.h"

namespace sr::e2e {
namespace {

struct Sample {
    double t;
    float x, y;
    std::string control;
};

// Where the bus was, and who held it, from the control state's watch.
std::vector<Sample> ControlTrack(const GameRun& run) {
    std::vector<Sample> out;
    for (const auto* l : run.Events("watch"))
        if (l->Field("field") == "m_ControlState")
            out.push_back({l->t, float(l->json.value("wx", 0.0)), float(l->json.value("wy", 0.0)), l->Field("value")});
    return out;
}

// The cloud platforms' surfaces (x from, x to, height): the spring pad's and the bubble lift's.
struct Cloud {
    float from, to, y;
};
constexpr Cloud kPadCloud{458, 468, 14}, kLiftCloud{728, 738, 17};

bool GivenBackOn(const std::vector<Sample>& track, Cloud c) {
    return std::any_of(track.begin(), track.end(), [&](const Sample& s) {
        return s.control == "PlayerControl" && s.x > c.from && s.x < c.to && s.y > c.y;
    });
}

class SkyWithEveryBus : public ::testing::TestWithParam<BusOnScreen> {};

TEST_P(SkyWithEveryBus, IsThrownLiftedAndLoopedAndAlwaysGivenBackToTheFinish) {
    const BusOnScreen c = GetParam();
    GameRun run("sky-" + std::to_string(c.bus) + "-" + c.size);
    ASSERT_EQ(run.Run(DemoRunThrough("exp_sky", c, 21 + c.bus, "--watch Bus.m_ControlState --watch Bus._TerrainType")), 0)
        << run.command;
    ExpectPlayedThrough(run, "exp_sky");

    const std::vector<Sample> track = ControlTrack(run);
    ASSERT_FALSE(track.empty()) << run.dir;
    float lowest = 1e9f, furthest = -1e9f, thrown = -1e9f;
    for (const Sample& s : track) {
        lowest = std::min(lowest, s.y);
        furthest = std::max(furthest, s.x);
        if (s.x > 245 && s.x < 300) thrown = std::max(thrown, s.y);
    }
    EXPECT_GT(lowest, 0.5f) << "the bus fell below the road; " << run.dir;
    EXPECT_GT(furthest, 905) << run.dir;
    // The spring bridge threw it well above the road (3.5 there), not across the board.
    EXPECT_GT(thrown, 9) << run.dir;
    EXPECT_TRUE(GivenBackOn(track, kPadCloud)) << "the spring pad's cloud; " << run.dir;
    EXPECT_TRUE(GivenBackOn(track, kLiftCloud)) << "the bubble lift's cloud; " << run.dir;
    auto heldAt = [&](const char* state, float from, float to) {
        return std::any_of(track.begin(), track.end(),
                           [&](const Sample& s) { return s.control == state && s.x > from && s.x < to; });
    };
    EXPECT_TRUE(heldAt("SystemControl", 500, 520)) << "the loop; " << run.dir;
    EXPECT_TRUE(heldAt("LostControl", 726, 734)) << "the bubble lift; " << run.dir;

    // Nothing in the game makes the ground Sky (nor is there water here).
    for (const auto* l : run.Events("watch")) {
        if (l->Field("field") == "_TerrainType") {
            EXPECT_EQ(l->Field("value"), "Land") << "at t " << l->t;
        }
    }

    std::map<std::string, int> sounds = run.Sounds();
    EXPECT_GE(sounds["spring_release"], 2) << "the bridge and the pad";
    EXPECT_GE(sounds["big_circle"], 1) << "the loop";
    EXPECT_GE(sounds["soft_falling_down"], 1) << "out of the bubbles";
    EXPECT_GE(sounds["slider_1"], 2) << "through the clouds";
    EXPECT_GE(sounds["whoosh-slide-swing-sweep"], 1) << "shooting stars";
    EXPECT_GE(sounds["magic-hit-1"] + sounds["magic-hit-2"] + sounds["magic-hit-3"], 3) << "stars burst on the bus";
    EXPECT_EQ(sounds["engine_stop"], 1);

    ExpectChildsPaceWithoutErrors(run);
}

INSTANTIATE_TEST_SUITE_P(Buses, SkyWithEveryBus, ::testing::ValuesIn(EveryBusOnBothScreens()), BusOnScreenName);

// --- leaving while a mechanism holds the bus ---

// A moment a mechanism holds the bus, which starts on the road a little before it.
struct Held {
    const char* name;
    float startX, startY;
    double driven;  // seconds after the start when it holds the bus, the demo player driving
    double pushed;  // the same with a finger held from 1.5 s (it lets go then)
    const char* how;  // "back-yes", "back-no", "home"
};

void PrintTo(const Held& c, std::ostream* os) { *os << c.name << " " << c.how; }

class LeavingWhileHeld : public ::testing::TestWithParam<Held> {};

TEST_P(LeavingWhileHeld, EndsCleanlyOrCarriesOn) {
    const Held c = GetParam();
    const std::string how = c.how;
    GameRun run(std::string("held-") + c.name + "-" + how);
    const double when = how == "home" ? c.pushed : c.driven;
    const Leaving leave = LeaveAt(how, when, 1.5);
    ASSERT_EQ(run.Run("--seed 3 --scene exp_sky --set MgrData._Bus={\\\"_ID\\\":2}" + BusesStartAt(c.startX, c.startY) +
                          " --watch Bus.m_ControlState --watch-every 0.25" + leave.options,
                      leave.input),
              0)
        << run.command;
    // The mechanism had the bus when it happened.
    std::string control;
    for (const Sample& s : ControlTrack(run))
        if (s.t <= when) control = s.control;
    EXPECT_TRUE(control == "SystemControl" || control == "LostControl") << control << "; " << run.dir;

    ExpectLeftOrCarriedOn(run, how);
}

std::vector<Held> EveryMechanismEveryWay() {
    const Held at[] = {{"bridge", 228, 5.2f, 3.3, 3.6, ""},
                       {"pad", 450, 8.7f, 3.3, 3.6, ""},
                       {"loop", 492, 8.7f, 4.0, 4.3, ""},
                       {"bubbles", 720, 11.7f, 2.9, 3.25, ""}};
    std::vector<Held> out;
    for (Held h : at)
        for (const char* how : {"back-yes", "back-no", "home"}) {
            h.how = how;
            out.push_back(h);
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sky, LeavingWhileHeld, ::testing::ValuesIn(EveryMechanismEveryWay()), [](const auto& i) {
    std::string how = i.param.how;
    std::replace(how.begin(), how.end(), '-', '_');
    return std::string(i.param.name) + "_" + how;
});

// Backed into the loop from its far side, the bus is driven round, given back and drives on.
TEST(SkyLoop, ABusBackingIntoTheLoopIsGivenBackAndDrivesOn) {
    GameRun run("sky-loop-backwards");
    // A tap left brakes, a hold left reverses into the loop; then a hold right.
    const std::string input =
        "{\"t\":1.5,\"type\":\"down\",\"id\":0,\"x\":100,\"y\":500}\n{\"t\":1.7,\"type\":\"up\",\"id\":0,\"x\":100,\"y\":500}\n"
        "{\"t\":2.0,\"type\":\"down\",\"id\":0,\"x\":100,\"y\":500}\n{\"t\":9.0,\"type\":\"up\",\"id\":0,\"x\":100,\"y\":500}\n"
        "{\"t\":10.0,\"type\":\"down\",\"id\":0,\"x\":900,\"y\":500}\n";
    ASSERT_EQ(run.Run("--seed 3 --scene exp_sky --set MgrData._Bus={\\\"_ID\\\":3}" + BusesStartAt(528, 8.7f) +
                          " --watch Bus.m_ControlState --watch-every 0.5 --quit-after 24",
                      input),
              0)
        << run.command;
    const std::vector<Sample> track = ControlTrack(run);
    ASSERT_FALSE(track.empty()) << run.dir;
    const bool taken = std::any_of(track.begin(), track.end(), [](const Sample& s) { return s.control == "SystemControl"; });
    EXPECT_TRUE(taken) << "the loop took it; " << run.dir;
    EXPECT_EQ(track.back().control, "PlayerControl") << run.dir;
    EXPECT_GT(track.back().x, 560) << "drove on past the loop; " << run.dir;
    for (const Sample& s : track) EXPECT_GT(s.y, 6.5f) << "below the road at t " << s.t;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

}  // namespace
}  // namespace sr::e2e
