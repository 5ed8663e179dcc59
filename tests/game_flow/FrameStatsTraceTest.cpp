// --frame-stats on the game binary: one "frame_stats" line for each scene as it ends (before
// the next one's "scene" line) and one at quit, whose frames of play and load frames add up to
// the run's, with ordered percentiles; without the option there are none. A windowed run also prints the frame
// rate it showed at quit, and one whose presenting does not wait for the display is held to its rate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

double Number(const std::string& line, const std::string& key) {
    return nlohmann::json::parse(line).value(key, -1.0);
}
std::string Text(const std::string& line, const std::string& key) {
    return nlohmann::json::parse(line).value(key, std::string());
}

std::vector<std::string> RunGame(const fs::path& dir, bool stats, bool windowed = false, const char* quitAfter = "6",
                                 bool realTime = false) {
    std::ostringstream cmd;
    // SDL's off-screen video driver gives a real window and renderer without a display.
    if (windowed) cmd << "SDL_VIDEODRIVER=offscreen ";
    cmd << '"' << SR_GAME_BINARY << '"' << (windowed ? "" : " --headless") << (realTime ? "" : " --step 0.0166667")
        << " --seed 2 --quit-after "
        << quitAfter << " --prefs \"" << (dir / "prefs").string() << "\" --trace \"" << (dir / "trace.jsonl").string() << "\""
        << (stats ? " --frame-stats" : "") << " > \"" << (dir / "out.txt").string() << "\" 2>&1";
    EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
    std::vector<std::string> lines;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Printed(const fs::path& dir) {
    std::ifstream in(dir / "out.txt");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(FrameStatsTrace, OneLinePerSceneAsItEndsAndAtQuit) {
    const TempDir dir("frame-stats");
    std::vector<std::string> lines = RunGame(dir, true);
    std::vector<std::string> scenes, ended;
    int64_t frames = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.find("\"event\":\"scene\"") != std::string::npos) scenes.push_back(Text(l, "name"));
        if (l.find("\"event\":\"frame_stats\"") == std::string::npos) continue;
        ended.push_back(Text(l, "scene"));
        EXPECT_EQ(ended.back(), scenes.empty() ? "" : scenes.back()) << "the scene that ran those frames: " << l;
        // Then comes the next scene or the quit (the old scene's own goodbyes may come first).
        size_t j = i + 1;
        while (j < lines.size() && lines[j].find("\"event\":\"scene\"") == std::string::npos &&
               lines[j].find("\"event\":\"quit\"") == std::string::npos) {
            EXPECT_EQ(lines[j].find("frame_stats"), std::string::npos) << lines[j];
            ++j;
        }
        EXPECT_LT(j, lines.size()) << "no scene or quit after " << l;
        const double p50 = Number(l, "p50"), p95 = Number(l, "p95"), p99 = Number(l, "p99"), max = Number(l, "max");
        EXPECT_GE(p50, 0) << l;
        EXPECT_LE(p50, p95) << l;
        EXPECT_LE(p95, p99) << l;
        EXPECT_LE(p99, max) << l;
        EXPECT_LT(max, 5000) << l;  // milliseconds, not micro- or nanoseconds
        // Each scene's line holds the frame that loaded it, apart from its frames of play.
        EXPECT_EQ(Number(l, "load_frames"), 1) << l;
        EXPECT_GT(Number(l, "load_max"), 0) << l;
        frames += int64_t(Number(l, "frames") + Number(l, "load_frames"));
    }
    ASSERT_GE(scenes.size(), 2u) << "the splash hands over to the logo within 6 s";
    EXPECT_EQ(ended, scenes);
    EXPECT_NEAR(double(frames), 6 / 0.0166667, 2);

    const TempDir without("frame-stats-off");
    for (const std::string& l : RunGame(without, false)) EXPECT_EQ(l.find("frame_stats"), std::string::npos) << l;
    EXPECT_EQ(Printed(dir).find("Frame rate shown"), std::string::npos) << "a headless run shows no frames";
}

TEST(FrameStatsTrace, AWindowedRunPrintsTheFrameRateItShowedAtQuit) {
    const TempDir dir("frame-stats-windowed");
    int64_t frames = 0;
    for (const std::string& l : RunGame(dir, true, true, "1"))
        if (l.find("\"event\":\"frame_stats\"") != std::string::npos)
            frames += int64_t(Number(l, "frames") + Number(l, "load_frames"));
    EXPECT_EQ(frames, 60);
    const std::string out = Printed(dir);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(Frame rate shown: ([0-9.]+) frames a second \(([0-9]+) frames in ([0-9.]+) s\))")))
        << out;
    EXPECT_GT(std::stod(m[1]), 0);
    EXPECT_EQ(std::stoll(m[2]), frames) << "every frame of the run was presented";

    const TempDir without("frame-stats-windowed-off");
    RunGame(without, false, true, "1");
    EXPECT_EQ(Printed(without).find("Frame rate shown"), std::string::npos) << Printed(without);
}

// The off-screen driver grants vsync and never waits, as some desktop drivers do: unheld, the
// loop drew about 97,000 frames a second on one core.
TEST(FrameStatsTrace, AWindowWhosePresentingDoesNotWaitIsHeldToTheDisplaysRate) {
    const TempDir dir("frame-stats-paced");
    RunGame(dir, true, true, "2", true);
    const std::string out = Printed(dir);
    EXPECT_NE(out.find("Frames are held to"), std::string::npos) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(Frame rate shown: [0-9.]+ frames a second \(([0-9]+) frames in)"))) << out;
    // Two seconds at the display's rate (60 where the driver names none), after the few quick
    // frames that show presenting does not wait; a slower machine shows fewer.
    EXPECT_LT(std::stoll(m[1]), 2 * 60 + 30 + 30) << out;
}

}  // namespace
}  // namespace sr
