// The demo player started in an expedition drives the bus it was asked for: there is no bus
// selection to pick it in, so the game is handed that bus. Without the demo player the option
// still chooses the bus of a run started past the selection, and refuses to be ignored.
#include <algorithm>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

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

TEST(AutoplayBus, WithoutTheDemoPlayerItSetsTheBusOfARunStartedPastTheSelection) {
    GameRun run("autoplay-bus-alone");
    ASSERT_EQ(run.Run("--scene exp_meadow --autoplay-bus 3 --quit-after 1"), 0) << run.command;
    auto info = run.Logs("info");
    EXPECT_NE(std::find(info.begin(), info.end(), "Mgr_Exp: no bus template was handed over; loading \"bus-3\""),
              info.end())
        << run.dir;
}

// Where it could do nothing the run does not start, and says why.
TEST(AutoplayBus, WithoutTheDemoPlayerAnOptionThatCanDoNothingStopsTheRunSayingWhy) {
    struct Case {
        const char* options;
        const char* says;
    } cases[] = {
        {"--scene title --autoplay-bus 3", "starts at \"title\", where the bus is picked by hand"},
        {"--autoplay-bus 3", "starts at \"splash\""},
        {"--scene exp_meadow --autoplay-bus seven", "expects a bus number from 0 to 5, not \"seven\""},
    };
    for (const Case& c : cases) {
        GameRun run("autoplay-bus-refused");
        const int rc = run.Run(std::string(c.options) + " --quit-after 1");
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << rc << ": " << run.command;
        std::ifstream out(run.dir / "out.txt");
        std::stringstream text;
        text << out.rdbuf();
        EXPECT_NE(text.str().find(c.says), std::string::npos) << c.options << ": " << text.str();
        EXPECT_TRUE(run.Scenes().empty()) << c.options << ": nothing was loaded";
    }
}

}  // namespace
}  // namespace sr::e2e
