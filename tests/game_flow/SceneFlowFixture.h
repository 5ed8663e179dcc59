#pragma once
// A small game world for scene-change tests: the real "App" resources and the "Loading" scene,
// two plain scenes of one colour each ("alpha" red, "beta" blue; "beta" streamed from its
// bundle is green, "alpha" streamed is red too), the engine headless at a small size so every
// frame can be looked at.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "BuiltAssets.h"
#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/net/WebCache.h"
#include "engine/net/WebRequest.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/core/App.h"
#include "game/core/FadeScene.h"
#include "game/core/MgrLevel.h"

namespace sr::flow {

namespace fs = std::filesystem;

inline std::string ColourScene(const std::string& root, const char* rgb) {
    return std::string(R"({"entities":[{"id":1,"name":")") + root +
           R"(","components":[{"type":"MgrScene"},{"type":"SceneAnalyticsLog"}]},
              {"id":2,"parent":1,"name":"Camera","transform":{"position":[0,0,-10]},
               "components":[{"type":"Camera","orthographic":true,"backgroundColor":[)" + rgb + R"(,1]}]}]})";
}

inline void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A bundle holding one scene document, packed the way the content build packs them.
inline void WriteSceneBundle(const fs::path& file, const std::string& scene, const std::string& json) {
    fs::create_directories(file.parent_path());
    int code = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    zip_source_t* src = zip_source_buffer(za, json.data(), json.size(), 0);
    ASSERT_GE(zip_file_add(za, (scene + ".json").c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(za), 0);
}

// The asset folder of one test: built resources and fonts, our own scenes and streams.
inline fs::path MakeAssets(const fs::path& root) {
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "streaming");
    fs::create_directory_symlink(test::BuiltAssets() / "resources", root / "resources");
    fs::create_directory_symlink(test::BuiltAssets() / "fonts", root / "fonts");
    fs::copy_file(fs::path(SR_SOURCE_DIR) / "content/scenes/Loading.json", root / "scenes/Loading.json");
    WriteFile(root / "scenes/alpha.json", ColourScene("alpha", "1,0,0"));
    WriteFile(root / "scenes/beta.json", ColourScene("beta", "0,0,1"));
    WriteSceneBundle(root / "streaming/alpha.bundle", "alpha", ColourScene("alpha-streamed", "1,0,0"));
    WriteSceneBundle(root / "streaming/beta.bundle", "beta", ColourScene("beta-streamed", "0,1,0"));
    return root;
}

inline EngineOptions SmallScreen(const fs::path& assets, bool bundleBuild) {
    EngineOptions o = EngineHarness::Defaults();
    o.width = 128;
    o.height = 96;
    o.assetsDir = assets.string();
    if (bundleBuild) o.sets.push_back({"App._AssetType", "Bundle"});
    return o;
}

// What the player sees above the middle of the screen, by name.
inline std::string Look() {
    RenderSystem* render = RenderSystem::Get();
    if (!render) return "no-render";
    render->DrawFrame();
    auto screen = render->ReadScreen();
    if (!screen) return "no-screen";
    // Row 0 is the bottom: three quarters up, in the middle.
    Color32 c = screen->GetPixel32(screen->width() / 2, screen->height() * 3 / 4);
    struct Named {
        const char* name;
        Color32 c;
    };
    const Named known[] = {{"white", {255, 255, 255, 255}}, {"red", {255, 0, 0, 255}},
                           {"blue", {0, 0, 255, 255}},      {"green", {0, 255, 0, 255}},
                           {"sky", {163, 222, 255, 255}}};
    for (const Named& k : known)
        if (std::abs(c.r - k.c.r) <= 22 && std::abs(c.g - k.c.g) <= 22 && std::abs(c.b - k.c.b) <= 22) return k.name;
    return "between";
}

// One frame; while a web request is on the worker the virtual clock waits a little for it, so
// a stream takes a few frames as on a device instead of racing ahead of the worker thread.
inline void Step(EngineHarness& h) {
    if (WebRequest::pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    h.Frame();
}

inline void RunFor(EngineHarness& h, double seconds) {
    const double end = Time::unscaledTimeD() + seconds - 1e-9;
    while (Time::unscaledTimeD() < end) Step(h);
}

// Frames until `seconds` pass, keeping each new look (in-between frames left out).
inline void Watch(EngineHarness& h, double seconds, std::vector<std::string>& looks) {
    const double end = Time::unscaledTimeD() + seconds;
    while (Time::unscaledTimeD() < end) {
        Step(h);
        std::string l = Look();
        if (l != "between" && (looks.empty() || looks.back() != l)) looks.push_back(l);
    }
}

inline std::vector<std::string> SceneTrace(const EngineHarness& h) {
    std::vector<std::string> names;
    for (const std::string& line : h.TraceEvents("scene")) {
        auto at = line.find("\"name\":\"");
        if (at == std::string::npos) continue;
        at += 8;
        names.push_back(line.substr(at, line.find('"', at) - at));
    }
    return names;
}

class SceneFlow {
public:
    explicit SceneFlow(bool bundleBuild, const std::string& tag)
        : m_root("flow-" + tag) {
        MakeAssets(m_root.path());
        App::ResetForTests();
        h.emplace(SmallScreen(m_root.path(), bundleBuild));
        App::CheckPreExist();
        Scene::Get().LoadScene("alpha");
        h->Seconds(0.4);  // past the first scene's unlock
    }
    ~SceneFlow() {
        h.reset();
        App::ResetForTests();
    }
    MgrLevel& level() { return App::MgrLevel(); }
    const fs::path& root() const { return m_root.path(); }
    float FadeAlpha() const { return FadeScene::_Fade ? FadeScene::_Fade->m_Color.a : 0.f; }

    std::optional<EngineHarness> h;

private:
    TempDir m_root;
};

}  // namespace sr::flow
