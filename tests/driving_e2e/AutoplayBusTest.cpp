// The demo player started in an expedition drives the bus it was asked for: there is no bus
// selection to pick it in, so the game is handed that bus.
#include <algorithm>

#include "GameRun.h"

namespace sr::e2e {
namespace {

TEST(AutoplayBus, StartedInTheMeadowItDrivesTheBusItWasAskedFor) {
    GameRun run("autoplay-bus");
    ASSERT_EQ(run.Run("--scene exp_meadow --autoplay --autoplay-bus 4 --quit-after 4"), 0) << run.command;
    auto info = run.Logs("info");
    EXPECT_NE(std::find(info.begin(), info.end(), "Mgr_Exp: no bus template was handed over; loading \"bus-4\""),
              info.end())
        << run.dir;
    int ownEngine = 0;
    for (const auto* l : run.Events("sound")) ownEngine += l->Field("clip") == "engine_drive_7";
    EXPECT_GE(ownEngine, 1) << "bus 4's engine; " << run.dir;
}

TEST(AutoplayBus, ACommandLineBusSettingStillWins) {
    GameRun run("autoplay-bus-set");
    ASSERT_EQ(run.Run("--scene exp_meadow --autoplay --autoplay-bus 4 --set MgrData._Bus={\\\"_ID\\\":2} --quit-after 1"),
              0)
        << run.command;
    auto info = run.Logs("info");
    EXPECT_NE(std::find(info.begin(), info.end(), "Mgr_Exp: no bus template was handed over; loading \"bus-2\""),
              info.end())
        << run.dir;
}

}  // namespace
}  // namespace sr::e2e
