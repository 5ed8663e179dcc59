// The builder in the game binary through its automation interface: from the bus selection into
// the builder, a colour, two strokes, the next button and on to the expedition selection; a kept
// painting in the settings folder; and the colour chosen again at the next start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameBinaryRun.h"
#include "TempDir.h"
#include "engine/render/Texture.h"

namespace sr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BuilderBinary : public ::testing::Test {
protected:
    void Tap(double t, int x, int y) {
        input.push_back({{"t", t}, {"type", "down"}, {"id", 0}, {"x", x}, {"y", y}});
        input.push_back({{"t", t + 0.06}, {"type", "up"}, {"id", 0}, {"x", x}, {"y", y}});
    }
    void Stroke(double t0, double t1, int x0, int y0, int x1, int y1) {
        input.push_back({{"t", t0}, {"type", "down"}, {"id", 0}, {"x", x0}, {"y", y0}});
        for (int i = 1; i <= 20; ++i)
            input.push_back({{"t", t0 + (t1 - t0) * i / 20}, {"type", "move"}, {"id", 0}, {"x", x0 + (x1 - x0) * i / 20},
                             {"y", y0 + (y1 - y0) * i / 20}});
        input.push_back({{"t", t1 + 0.05}, {"type", "up"}, {"id", 0}, {"x", x1}, {"y", y1}});
    }
    // Runs the game with the input so far; the trace replaces the last one.
    void Run(double seconds, const std::string& extra) {
        std::ofstream in(dir / "input.jsonl");
        for (const json& e : input) in << e.dump() << "\n";
        in.close();
        input.clear();
        lines = test::RunGameBinary(dir, seconds, extra);
    }
    std::vector<json> Events(const std::string& event, const json& fields = json::object()) const {
        return test::EventsMatching(lines, event, fields);
    }
    double SceneAt(const std::string& name) const {
        auto e = Events("scene", {{"name", name}});
        return e.empty() ? -1 : e[0]["t"].get<double>();
    }

    TempDir dir{"builder"};
    std::vector<json> input, lines;
};

TEST_F(BuilderBinary, FromTheBusSelectionThroughPaintingToTheExpeditionSelection) {
    // 1024 x 768, 100 pixels a unit: bus 2 on the selection row; in the builder the orange
    // swatch, strokes across the bus's body, and the next button in the top-right corner.
    Tap(1.0, 324, 484);
    Tap(5.0, 57, 119);
    Stroke(5.5, 6.5, 392, 420, 792, 400);
    Stroke(6.6, 7.4, 392, 360, 792, 380);
    Tap(8.0, 962, 87);
    Run(11.5, "--scene selectbus");
    const double builder = SceneAt("builder");
    ASSERT_GT(builder, 1.0);
    EXPECT_LT(builder, 5.0);
    EXPECT_EQ(Events("sound", {{"clip", "196_loop6_sunny-road-trip_0012"}}).size(), 1u);
    EXPECT_EQ(Events("animation", {{"entity", "Driver2"}, {"name", "dazhaohu"}}).size(), 1u) << "the driver waves hello";
    EXPECT_EQ(Events("setting", {{"key", "ColorBar_ColorID"}, {"value", "1"}}).size(), 1u);
    EXPECT_GE(Events("sound", {{"clip", "pencil"}}).size(), 2u) << "one pencil sound a stroke";
    ASSERT_EQ(Events("click", {{"object", "NextLevel"}}).size(), 1u);
    EXPECT_EQ(Events("animation", {{"entity", "Driver2"}, {"name", "zhujiaokaixin"}}).size(), 1u) << "a cheer to say goodbye";
    EXPECT_GT(SceneAt("select_exp"), 8.5);
    // The painting is kept as a picture beside the stored settings.
    std::vector<fs::path> kept;
    for (const auto& f : fs::directory_iterator(dir / "prefs" / "paintings")) kept.push_back(f.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".png");
    auto picture = Texture::LoadFile(kept[0].string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 320);
    // Orange paint on the camper van's body (which starts cream and mint).
    int orange = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            Color32 c = picture->GetPixel32(x, y);
            orange += c.a == 255 && c.r > 240 && c.g > 120 && c.g < 160 && c.b < 60;
        }
    EXPECT_GT(orange, 300);

    // The next start of the builder, after the app was closed, picks orange again.
    Run(1.0, "--scene builder");
    auto stored = Events("setting", {{"key", "ColorBar_ColorID"}});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["value"], "1");
}

}  // namespace
}  // namespace sr
