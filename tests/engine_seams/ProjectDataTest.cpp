// Game facts reach the engine as data: layer names and the collision matrix from the settings
// document the game ships, shaders from the game's registrations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/EngineHarness.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/paint/PaintShader.h"

namespace fs = std::filesystem;

namespace sr {
namespace {

// Follows game facts from their data into engine state: the shipped settings through the layer
// table and collision matrix, damaged documents through ProjectSettings, and the paint shader
// through the registry to a material. Layers, collision rules and shaders are reached by free
// functions and static calls, so a test that reads the shipped layers builds its EngineHarness
// first. The last test turns the question round and searches the engine's source text for game
// names.
TEST(ProjectData, TheShippedSettingsGiveTheGameItsLayersAndTheBusRule) {
    EngineHarness h;
    EXPECT_EQ(LayerFromName("IgronBus"), 8);
    EXPECT_EQ(LayerFromName("Fuck"), 9);
    EXPECT_EQ(LayerFromName("UI"), 5);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(LayerFromName("IgronBus"), LayerFromName("Default")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(LayerFromName("Fuck"), LayerFromName("Default")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(LayerFromName("IgronBus"), LayerFromName("IgronBus")));
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

TEST(ProjectData, DamagedEntriesAreReportedAndTheRestApplies) {
    EngineHarness h;
    struct Case {
        const char* json;
        const char* error;  // part of the message
    } cases[] = {
        {R"({"layers": {"40": "Far"}, "ignoreLayerCollisions": [["Near", "Default"]]})", "not a number from 0 to 31"},
        {R"({"layers": {"x": "Far"}})", "not a number from 0 to 31"},
        {R"({"layers": {"12": ""}})", "needs a name"},
        {R"({"layers": {"12": "UI"}})", "already layer 5"},
        {R"({"ignoreLayerCollisions": [["Near", "Nowhere"]]})", "unknown layer \"Nowhere\""},
        {R"({"ignoreLayerCollisions": [["Near"]]})", "[layer, layer]"},
        {R"({"layers": []})", "maps layer numbers to names"},
        {R"([1, 2])", "a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Value v;
        // The damage lies in the meaning and not in the syntax, so parsing has to succeed before
        // Apply can be judged.
        ASSERT_TRUE(ParseJson(c.json, v));
        // Every case also names a good layer and pair, which still apply.
        if (v.IsObject()) {
            // A case with only pairs gets an empty layers object first, so that "Near" resolves
            // and the error comes from the pair itself. The array root and the case whose layers
            // value is an array stay as written.
            if (!v.Find("layers")) v.Set("layers", Value::MakeObject());
            if (v["layers"].IsObject()) v["layers"].Set("11", "Near");
        }
        // The log keeps growing over the cases; searching from this size on keeps an earlier
        // case's message from satisfying a later one.
        const size_t before = h.log().size();
        // False reports that something was rejected, not that nothing was applied: "Near" is still
        // expected at 11 below.
        EXPECT_FALSE(ProjectSettings::Apply(v, "settings.json"));
        ASSERT_GT(h.log().size(), before);
        bool named = false;
        for (size_t i = before; i < h.log().size(); ++i)
            named |= h.log()[i].text.find(c.error) != std::string::npos && h.log()[i].text.find("settings.json") == 0;
        EXPECT_TRUE(named) << h.log().back().text;
        EXPECT_EQ(LayerFromName("IgronBus"), -1) << "each document starts from the built-in layers";
        if (v.IsObject() && v["layers"].IsObject()) {
            EXPECT_EQ(LayerFromName("Near"), 11);
        }
    }
    // A damaged file leaves the built-ins and says why.
    const std::string file = h.TempPath("ProjectSettings.json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(file) << "{ \"layers\": ";
    EXPECT_FALSE(ProjectSettings::Load(file));
    EXPECT_TRUE(h.LogContains("Project settings:"));
    EXPECT_EQ(LayerFromName("Default"), 0);
    // Layers 8 and 0 ignore each other under the shipped settings, so false here shows that the
    // game's rule did not survive the failed load.
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 8));
}

TEST(ProjectData, ThePaintShaderIsTheGamesAndShowsItsCanvas) {
    const Shader* paint = Shader::Find(PaintShader::Name);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->drawnTexture, PaintShader::PaintTex);
    Material m(PaintShader::Name);
    auto main = Texture::Create(2, 2), canvas = Texture::Create(2, 2);
    m.mainTexture(main);
    EXPECT_EQ(m.drawnTexture(), main) << "no canvas yet: the main texture shows";
    m.SetTexture(PaintShader::PaintTex, canvas);
    EXPECT_EQ(m.drawnTexture(), canvas);
    EXPECT_EQ(Shader::Find("Custom/Glow"), nullptr);
}

// The engine stays free of the game's facts: no layer, shader, scene or template of the game is
// named in its sources outside comments.
TEST(ProjectData, TheEngineNamesNoGameFact) {
    // The pattern includes both quotes, so only a whole string literal matches: "bus-3" is caught,
    // while "bus-30" is not.
    const std::regex fact(
        R"re("(IgronBus|Fuck|Tarvel/Area Paint|_PaintTex|exp_[a-z]+|bus-[0-5]|dino_[0-6]|selectbus|select_exp|builder|splash)")re");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SR_SOURCE_DIR) / "engine")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const auto first = line.find_first_not_of(" \t");
            // Only lines that begin with // are skipped; code followed by a comment is still
            // searched in full.
            if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
            EXPECT_FALSE(std::regex_search(line, fact)) << entry.path().string() << ":" << n << ": " << line;
        }
    }
    // A walk that found next to nothing would pass without proving anything, hence the lower
    // bound.
    EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace sr
