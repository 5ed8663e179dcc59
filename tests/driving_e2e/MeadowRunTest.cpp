// The first expedition end to end: the game binary, headless, played by the demo player from
// the expedition selection with each bus, to the finish, the victory show and the title.
#include <algorithm>
#include <map>

#include "GameRun.h"

namespace sr::e2e {
namespace {

std::string Options(int bus) {
    return "--seed " + std::to_string(11 + bus) + " --scene select_exp --set MgrData._Bus={\\\"_ID\\\":" +
           std::to_string(bus) + "} --autoplay --autoplay-exp exp_meadow --watch GameOver.m_Stop --autoplay-then-quit --quit-after 330";
}

class MeadowWithEveryBus : public ::testing::TestWithParam<int> {};

TEST_P(MeadowWithEveryBus, ReachesTheFinishOnceAndComesBackToTheTitle) {
    const int bus = GetParam();
    GameRun run("meadow-" + std::to_string(bus));
    ASSERT_EQ(run.Run(Options(bus)), 0) << run.command;
    ExpectPlayedThrough(run, "exp_meadow");

    // The finish line is heard once: m_Stop turns true once, the jingle starts once, the
    // victory show's three stars twinkle once each.
    int stops = 0;
    for (const auto* l : run.Events("watch")) stops += l->Field("value") == "true";
    EXPECT_EQ(stops, 1);
    std::map<std::string, int> sounds;
    for (const auto* l : run.Events("sound")) ++sounds[l->Field("clip")];
    EXPECT_EQ(sounds["suny_road_trip_short8s"], 1);
    EXPECT_EQ(sounds["coin_magic"], 3);
    EXPECT_EQ(sounds["engine_stop"], 1);
    EXPECT_EQ(sounds["engine_rev"], 4) << "each of the four boost pads pushes once";

    const double driving = run.DrivingSeconds();
    EXPECT_GE(driving, 90) << "bus " << bus;
    EXPECT_LE(driving, 120) << "bus " << bus;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
    RecordProperty("driving_seconds", std::to_string(driving));
}

INSTANTIATE_TEST_SUITE_P(Buses, MeadowWithEveryBus, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& i) { return "Bus" + std::to_string(i.param); });

}  // namespace
}  // namespace sr::e2e
