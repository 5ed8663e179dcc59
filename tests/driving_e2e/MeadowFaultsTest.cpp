// The first expedition under the things children and grown-ups do: the back key at any
// moment, random touches with many fingers, and a level that names something missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "BuiltAssets.h"
#include "GameRun.h"

namespace sr::e2e {
namespace {

const char* kRun = "--seed 5 --scene select_exp --set MgrData._Bus={\\\"_ID\\\":1} --autoplay --autoplay-exp exp_meadow --autoplay-then-quit";

// The moments of a plain run: driving, at a station, the victory show.
struct Moments {
    double driving = -1, station = -1, victory = -1;
};
Moments FindMoments() {
    static Moments m;
    if (m.driving >= 0) return m;
    GameRun run("moments");
    EXPECT_EQ(run.Run(std::string(kRun) + " --quit-after 330"), 0);
    for (const auto* l : run.Events("autoplay")) {
        const std::string step = l->Field("step"), place = l->Field("place");
        if (step == "hold right" && m.driving < 0) m.driving = l->t + 8;
        if (step == "drag dinosaur" && m.station < 0) m.station = l->t + 0.3;
        if (step == "see" && place == "victory" && m.victory < 0) m.victory = l->t + 1;
    }
    return m;
}

std::string BackAt(double t) {
    char line[96];
    std::snprintf(line, sizeof line, "{\"t\":%.3f,\"type\":\"back\"}\n", t);
    return line;
}

struct BackCase {
    const char* name;
    double Moments::*when;
    const char* answer;
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, AsksFirstThenCarriesOnOrGoesHomeCleanly) {
    const BackCase c = GetParam();
    Moments m = FindMoments();
    const double t = m.*c.when;
    ASSERT_GT(t, 0) << "the plain run never got there";
    GameRun run(std::string("back-") + c.name + "-" + c.answer);
    const bool yes = std::string(c.answer) == "yes";
    ASSERT_EQ(run.Run(std::string(kRun) + " --autoplay-answer " + c.answer + " --quit-after " + (yes ? std::to_string(t + 11) : "330"),
                      BackAt(t)),
              0)
        << run.command;
    auto steps = run.AutoplaySteps();
    // The question came up (the player saw it and answered) before anything else happened.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), yes ? "answer yes" : "answer no"), 1) << run.dir;
    // After the expedition comes the title (through "Loading"), and nothing is left behind.
    const TraceLine* title = nullptr;
    bool inExpedition = false;
    for (const auto* l : run.Events("scene")) {
        if (l->Field("name") == "exp_meadow") inExpedition = true;
        else if (inExpedition && l->Field("name") == "title" && !title) title = l;
    }
    ASSERT_NE(title, nullptr) << run.dir;
    if (yes) {
        EXPECT_LT(title->t, t + 10) << "straight home after the answer; " << run.dir;
        if (c.when != &Moments::victory) {
            EXPECT_EQ(std::count(steps.begin(), steps.end(), "done"), 0);
        }
    } else {
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "done"), 1) << "carried on to the finish; " << run.dir;
    }
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0) << run.dir;
}

INSTANTIATE_TEST_SUITE_P(Moments, BackKey,
                         ::testing::Values(BackCase{"driving", &Moments::driving, "no"},
                                           BackCase{"driving", &Moments::driving, "yes"},
                                           BackCase{"station", &Moments::station, "no"},
                                           BackCase{"station", &Moments::station, "yes"},
                                           BackCase{"victory", &Moments::victory, "no"},
                                           BackCase{"victory", &Moments::victory, "yes"}),
                         [](const auto& i) { return std::string(i.param.name) + "_" + i.param.answer; });

TEST(MeadowTouches, RandomTouchesWithManyFingersNeverBreakTheExpedition) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
    std::string input;
    char line[128];
    double t = 2;
    bool down[10] = {};
    while (t < 70) {
        int f = int(rng() % 10);
        const char* type = down[f] ? (rng() % 3 ? "move" : "up") : "down";
        if (std::string(type) == "down") down[f] = true;
        if (std::string(type) == "up") down[f] = false;
        std::snprintf(line, sizeof line, "{\"t\":%.3f,\"type\":\"%s\",\"id\":%d,\"x\":%.0f,\"y\":%.0f}\n", t, type, f, x(rng), y(rng));
        input += line;
        t += (rng() % 4 == 0) ? 0.0 : 0.05 * double(rng() % 6);  // bursts of simultaneous fingers
    }
    GameRun run("touches");
    ASSERT_EQ(run.Run("--seed 9 --scene exp_meadow --quit-after 75", input), 0) << run.command;
    EXPECT_TRUE(run.Logs("error").empty()) << run.Logs("error").front();
}

}  // namespace
}  // namespace sr::e2e

namespace sr::e2e {
namespace {

// A copy of the built assets in which the meadow names a victory screen and a sound that do
// not exist: each is one clear line in the log, and the expedition still plays to its end.
TEST(MeadowMissing, AMissingTemplateOrClipIsOneLineAndTheLevelStillPlays) {
    GameRun run("missing");
    const fs::path assets = run.dir / "assets";
    test::LinkBuiltAssets(assets, {"scenes/exp_meadow.json"});
    std::ifstream in(test::BuiltAssets() / "scenes" / "exp_meadow.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    auto replace = [&level](const std::string& from, const std::string& to) {
        size_t at = level.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        level.replace(at, from.size(), to);
    };
    replace("\"_VictoryInterface\": \"victory\"", "\"_VictoryInterface\": \"victory_lost\"");
    replace("\"clip\": \"Audios/meadow_birds\"", "\"clip\": \"Audios/meadow_birds_lost\"");
    std::ofstream(assets / "scenes" / "exp_meadow.json") << level;

    ASSERT_EQ(run.Run("--assets \"" + assets.string() + "\" " + kRun + " --quit-after 330"), 0) << run.command;
    // The first time through (the player carries on playing once home again).
    double home = 1e9;
    bool inExpedition = false;
    for (const auto* l : run.Events("scene")) {
        if (l->Field("name") == "exp_meadow") inExpedition = true;
        else if (inExpedition && l->Field("name") == "title" && home > 1e8) home = l->t;
    }
    std::vector<std::string> said;
    for (const auto* l : run.Events("log"))
        if (l->t < home && l->Field("text").find("_lost") != std::string::npos) said.push_back(l->Field("text"));
    ASSERT_EQ(said.size(), 2u) << ::testing::PrintToString(said);
    // It played on: the three stations, the finish, and home.
    auto steps = run.AutoplaySteps();
    EXPECT_GE(std::count(steps.begin(), steps.end(), "tap exit"), 3);
    auto scenes = run.Scenes();
    auto expedition = std::find(scenes.begin(), scenes.end(), "exp_meadow");
    EXPECT_NE(std::find(expedition, scenes.end(), "title"), scenes.end()) << run.dir;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "stuck"), 0);
}

}  // namespace
}  // namespace sr::e2e
