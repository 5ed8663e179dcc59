// The demo player says so when it can get no further: asked for an expedition that has no
// button, it waits in the expedition selection and, after 20 s without progress, writes one
// trace step and one log line each 20 s.
#include <algorithm>

#include "GameRun.h"

namespace sr::e2e {
namespace {

TEST(AutoplayStuck, AskedForAMissingExpeditionItSaysItIsStuckEveryTwentySeconds) {
    GameRun run("autoplay-stuck");
    ASSERT_EQ(run.Run("--seed 3 --scene select_exp --autoplay --autoplay-exp exp_nowhere --quit-after 45"), 0)
        << run.command;
    std::vector<double> at;
    for (const auto* l : run.Events("autoplay"))
        if (l->Field("step") == "stuck") {
            EXPECT_EQ(l->Field("place"), "expedition selection") << run.dir;
            at.push_back(l->t);
        }
    ASSERT_EQ(at.size(), 2u) << run.dir;
    EXPECT_NEAR(at[0], 20, 0.5) << run.dir;
    EXPECT_NEAR(at[1] - at[0], 20, 0.5) << run.dir;
    auto warnings = run.Logs("warning");
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "autoplay: stuck for 20 s at the expedition selection"), 2)
        << run.dir;
    auto scenes = run.Scenes();
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "exp_meadow"), 0) << "it taps no other expedition; " << run.dir;
}

}  // namespace
}  // namespace sr::e2e
