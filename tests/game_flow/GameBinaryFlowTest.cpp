// The game binary through its automation interface: from the title, a tap on Play goes to the
// bus selection through "Loading" (white, Loading, white, the new scene), in a resource build
// and in a bundle build that streams the scene through the download cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinaryRun.h"
#include "TempDir.h"
#include "engine/render/Texture.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

struct SceneAt {
    double t;
    std::string name;
};

std::vector<SceneAt> ScenesIn(const fs::path& trace, std::vector<std::string>& errors) {
    std::vector<SceneAt> out;
    for (const nlohmann::json& line : test::ReadTrace(trace)) {
        if (line.value("event", "") == "scene") out.push_back({line.value("t", 0.0), line.value("name", "")});
        if (line.value("level", "") == "error") errors.push_back(line.dump());
    }
    return out;
}

class GameBinaryFlow : public ::testing::TestWithParam<bool> {};

TEST_P(GameBinaryFlow, PlayGoesThroughLoadingUnderTheWhiteFade) {
    const bool bundleBuild = GetParam();
    const TempDir dir(bundleBuild ? "binary-flow-b" : "binary-flow-r");
    fs::create_directories(dir / "shots");
    // Play is dead for 3 s; it sits at the bottom right of the 1024 x 768 screen.
    std::ofstream(dir / "input.jsonl") << R"({"t":3.5,"type":"down","id":0,"x":849,"y":603})" "\n"
                                       << R"({"t":3.6,"type":"up","id":0,"x":849,"y":603})" "\n";
    std::ostringstream cmd;
    cmd << '"' << SR_GAME_BINARY << "\" --headless --step 0.0166667 --seed 3 --scene title --quit-after 7.5"
        << " --prefs \"" << (dir / "prefs").string() << "\" --trace \"" << (dir / "trace.jsonl").string() << "\""
        << " --input \"" << (dir / "input.jsonl").string() << "\"";
    if (bundleBuild) cmd << " --set App._AssetType=Bundle";
    std::vector<double> times;
    // Every other frame: full white lasts about a tenth of a second at each change.
    for (int i = 0; i <= 105; ++i) times.push_back(3.6 + i / 30.0);
    for (size_t i = 0; i < times.size(); ++i)
        cmd << " --screenshot " << times[i] << ":\"" << (dir / "shots" / (std::to_string(i) + ".png")).string() << "\"";
    cmd << " > \"" << (dir / "out.txt").string() << "\" 2>&1";
    ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();

    std::vector<std::string> errors;
    const auto scenes = ScenesIn(dir / "trace.jsonl", errors);
    std::vector<std::string> order;
    for (const auto& s : scenes) order.push_back(s.name);
    EXPECT_EQ(order, (std::vector<std::string>{"title", "Loading", "selectbus"}));
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Each shot is "white" or the scene on screen then; repeats collapse.
    std::vector<std::string> looks;
    for (size_t i = 0; i < times.size(); ++i) {
        auto shot = Texture::LoadFile((dir / "shots" / (std::to_string(i) + ".png")).string());
        ASSERT_NE(shot, nullptr) << "shot " << i;
        int white = 0;
        for (int y = 0; y < shot->height(); y += 48)
            for (int x = 0; x < shot->width(); x += 64) {
                Color32 c = shot->GetPixel32(x, y);
                white += c.r > 225 && c.g > 225 && c.b > 225;
            }
        const int samples = ((shot->height() + 47) / 48) * ((shot->width() + 63) / 64);
        std::string look;
        if (white == samples) {
            look = "white";
        } else {
            for (const auto& s : scenes)
                if (s.t <= times[i]) look = s.name;
        }
        if (looks.empty() || looks.back() != look) looks.push_back(look);
    }
    EXPECT_EQ(looks, (std::vector<std::string>{"title", "white", "Loading", "white", "selectbus"}));
}

INSTANTIATE_TEST_SUITE_P(Builds, GameBinaryFlow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Bundle" : "Resource"; });

// The splash, the logo and the title are root screens: the back key there quits the game at
// once, as the platform expects of a root screen (from the start: splash, logo at about 4 s,
// title at about 8 s).
TEST(GameBinaryBackKey, QuitsTheGameFromEachRootScreen) {
    struct Press {
        double at;
        const char* screen;
    };
    for (const Press p : {Press{2, "splash"}, Press{6, "logo"}, Press{11, "title"}}) {
        const TempDir dir("binary-back");
        std::ofstream(dir / "input.jsonl") << R"({"t":)" << p.at << R"(,"type":"back"})" "\n";
        const std::vector<nlohmann::json> trace = test::RunGameBinary(dir, 20, "");
        std::string last;
        double quit = -1;
        for (const nlohmann::json& line : trace) {
            if (line.value("event", "") == "scene") last = line.value("name", "");
            if (line.value("event", "") == "quit") quit = line.value("t", 0.0);
        }
        EXPECT_EQ(last, p.screen) << "the back key at " << p.at << " s";
        EXPECT_NEAR(quit, p.at, 0.05) << p.screen << ": the back key quit, not the clock";
    }
}

}  // namespace
}  // namespace sr
