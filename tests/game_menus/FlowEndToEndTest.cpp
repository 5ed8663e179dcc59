// The menus end to end: the game binary run headless with scripted taps, its trace read back
// and the flow's timings checked against what the scenes promise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameBinaryRun.h"
#include "TempDir.h"

namespace sr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Tap {
    double t;
    int x, y;
};

class Flow : public ::testing::Test {
protected:
    // Runs the game and keeps its trace; `extra` holds further options.
    void Run(double seconds, const std::string& extra, const std::vector<Tap>& taps = {}) {
        std::ofstream in(dir / "input.jsonl");
        for (const Tap& t : taps) {
            in << json{{"t", t.t}, {"type", "down"}, {"id", 0}, {"x", t.x}, {"y", t.y}}.dump() << "\n";
            in << json{{"t", t.t + 0.05}, {"type", "up"}, {"id", 0}, {"x", t.x}, {"y", t.y}}.dump() << "\n";
        }
        in.close();
        lines = test::RunGameBinary(dir, seconds, extra);
    }
    // Times of the events that match every given field.
    std::vector<double> Times(const std::string& event, const json& fields = json::object()) const {
        std::vector<double> out;
        for (const json& l : test::EventsMatching(lines, event, fields)) out.push_back(l["t"].get<double>());
        return out;
    }
    double Once(const std::string& event, const json& fields) const {
        auto t = Times(event, fields);
        EXPECT_EQ(t.size(), 1u) << event << " " << fields.dump();
        return t.empty() ? -100 : t[0];
    }
    double Sound(const std::string& clip) const { return Once("sound", {{"clip", clip}}); }
    double Scene(const std::string& name) const { return Once("scene", {{"name", name}}); }

    TempDir dir{"menus"};
    std::vector<json> lines;
};

constexpr double kFrame = 1.0 / 60 + 1e-3;

TEST_F(Flow, SplashLogoAndTitleKeepTheirTimingsAndTheWeatherCycle) {
    Run(41.5, "--lang en --watch Rigidbody2D.bodyType --watch ParticleSystem.emissionRate --screenshot 3.8:" +
                  (dir / "splash.png").string() + " --screenshot 5.5:" + (dir / "logo.png").string());
    // The jingle, each sound at its offset from the first.
    double t0 = Sound("corvimal_idea");
    const std::pair<const char*, double> jingle[] = {
        {"corvimal_aha", 0.7}, {"corvimal_water", 1.3}, {"corvimal_new_brand", 1.8}, {"corvimal_end", 3.3}};
    for (auto [clip, at] : jingle) EXPECT_NEAR(Sound(clip) - t0, at, kFrame) << clip;
    // The logo follows the jingle's end, its slide and the load's short pause.
    double logo = Scene("logo");
    EXPECT_NEAR(logo - (t0 + 3.3), 0.3 + 0.5 + 0.1, 2 * kFrame);
    EXPECT_NEAR(Sound("cartoon_appear_whoosh_1"), logo, kFrame);
    EXPECT_NEAR(Sound("truck_select") - logo, 0.1, kFrame);
    EXPECT_NEAR(Sound("car_jump") - logo, 0.9, kFrame);
    EXPECT_NEAR(Sound("truck_off") - logo, 2.0, kFrame);
    // The title 4 s later, once.
    double title = Scene("title");
    EXPECT_NEAR(title - logo, 4.0, 2 * kFrame);
    EXPECT_NEAR(Sound("sunny-road-trip_loop8_9"), title, kFrame);
    // The English sign is let go after 1.1 s.
    double release = Once("watch", {{"entity", "EnglishTitle"}, {"field", "bodyType"}, {"value", "Dynamic"}});
    EXPECT_NEAR(release - title, 1.1, 2 * kFrame);
    // Rain at 18 s, snow instead at 30 s.
    EXPECT_NEAR(Once("watch", {{"entity", "Rain"}, {"field", "emissionRate"}, {"value", "80"}}) - title, 18, 2 * kFrame);
    double snow = Once("watch", {{"entity", "Snow"}, {"field", "emissionRate"}, {"value", "30"}});
    EXPECT_NEAR(snow - title, 30, 2 * kFrame);
    auto dry = Times("watch", {{"entity", "Rain"}, {"field", "emissionRate"}, {"value", "0"}});
    ASSERT_EQ(dry.size(), 2u) << "dry from the start, and again when the snow comes";
    EXPECT_NEAR(dry[1], snow, kFrame);
    // Real pictures were drawn (an empty frame compresses to almost nothing).
    for (const char* shot : {"splash.png", "logo.png"}) {
        ASSERT_TRUE(fs::exists(dir / shot)) << shot;
        EXPECT_GT(fs::file_size(dir / shot), 20000u) << shot;
    }
}

TEST_F(Flow, PlayButtonIsDeadForThreeSecondsAndStartsOneLoad) {
    // 2340 x 1080: the play button sits 175 x 165 design pixels in from the bottom-right corner.
    const double k = 1080.0 / 768;
    int x = int(2340 - 175 * k), y = int(1080 - 165 * k);
    Run(6.5, "--scene title --lang zh --size 2340x1080 --watch Rigidbody2D.bodyType",
        {{1.5, x, y}, {3.5, x, y}, {3.8, x, y}});
    // The first tap finds no live button; the third finds it spent.
    EXPECT_EQ(Times("click", {{"object", "Play"}}).size(), 2u);
    double press = Sound("index_truck_press");
    EXPECT_NEAR(press, 3.55, kFrame);
    double loading = Scene("Loading");
    EXPECT_NEAR(loading - press, 0.5 + 0.3, 3 * kFrame);
    double next = Scene("selectbus");
    EXPECT_NEAR(next - loading, 1.0 + 0.3, 3 * kFrame);
    EXPECT_NEAR(Sound("sunny-road-trip_loop10"), next, kFrame);
    // In Chinese the English sign never drops.
    EXPECT_TRUE(Times("watch", {{"entity", "EnglishTitle"}, {"field", "bodyType"}, {"value", "Dynamic"}}).empty());
}

TEST_F(Flow, TapOnTheLogoGoesToTheTitleAtOnceAndOnlyOnce) {
    Run(6.0, "--scene logo", {{1.0, 512, 384}, {1.5, 512, 384}});
    double title = Scene("title");
    EXPECT_NEAR(title, 1.05, 2 * kFrame);
    EXPECT_TRUE(Times("sound", {{"clip", "truck_off"}}).empty()) << "the logo's pending sounds die with it";
}

TEST_F(Flow, FirstBusTappedWinsAndTheBuilderLoadStarts) {
    // 1024 x 768: buses 2 and 3 stand either side of the middle, 1.875 units (187 px) out.
    Run(4.0, "--scene selectbus", {{1.0, 324, 484}, {1.2, 700, 484}, {1.4, 324, 484}});
    EXPECT_NEAR(Sound("bus_tap_2"), 1.05, kFrame);
    EXPECT_TRUE(Times("sound", {{"clip", "bus_tap_3"}}).empty());
    // The builder's load waits 1 s, fades for 0.3 s, then shows "Loading".
    EXPECT_NEAR(Scene("Loading") - 1.05, 1.0 + 0.3, 3 * kFrame);
}

}  // namespace
}  // namespace sr
