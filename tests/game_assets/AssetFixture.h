#pragma once
// A small asset folder of its own for template and bundle tests: the real "App" template,
// a dinosaur and a bus template in the resources and, packed with the content build's packer,
// in streaming bundles, a two-template bundle, a damaged one and a number gate template.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "EngineHarness.h"
#include "bundle_packer.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/net/WebCache.h"
#include "game/core/App.h"

namespace sr {

// A template's own component: its reference to its child shows a copy was re-pointed.
class TemplateProbe : public Component {
public:
    Ref<Entity> _Wheel;
    bool awoken = false;
    void Awake() override { awoken = true; }
    // The key has to match the "_Wheel" field in the template text below.
    void Reflect(Fields& f) override { f("_Wheel", _Wheel); }
};

// The ref names an id within this document, so each copy must be pointed at its own Tail, not at
// the number 2.
inline const char* kDinoTemplate = R"({ "entities": [
  { "id": 1, "name": "dino_1", "transform": { "position": [5, 5, 0] },
    "components": [ { "type": "TemplateProbe", "_Wheel": {"ref": 2} } ] },
  { "id": 2, "parent": 1, "name": "Tail", "components": [] } ] })";
inline const char* kBusTemplate = R"({ "entities": [ { "id": 1, "name": "bus-1", "components": [] } ] })";
inline const char* kGateTemplate = R"({ "entities": [
  { "id": 1, "name": "NumLockView", "transform": { "position": [40, 40, 0], "scale": [2, 2, 2] },
    "components": [ { "type": "GateProbe" } ] },
  { "id": 2, "parent": 1, "name": "Close", "components": [] } ] })";

class AssetFolder {
public:
    AssetFolder() : m_previousRoot(Resources::assetRoot()) {
        const auto res = m_dir / "resources";
        std::filesystem::create_directories(res / "Prefabs");
        std::filesystem::create_directories(res / "Lock");
        std::filesystem::create_directories(m_dir / "streaming");
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::copy_file(std::string(SR_SOURCE_DIR) + "/content/templates/App.json", res / "App.json");
        Write(res / "Prefabs/dino_1.json", kDinoTemplate);
        Write(res / "Prefabs/bus-1.json", kBusTemplate);
        Write(res / "Lock/NumLockView.json", kGateTemplate);
        Pack("dino_1", {{"dino_1.json", kDinoTemplate}});
        Pack("bus-1", {{"bus-1.json", kBusTemplate}});
        Pack("pair", {{"dino_1.json", kDinoTemplate}, {"bus-1.json", kBusTemplate}});
        Write(m_dir / "streaming/broken.bundle", "PK\x03\x04 this is no archive");
    }
    std::string dir() const { return m_dir.string(); }
    const std::string& previousRoot() const { return m_previousRoot; }
    std::filesystem::path streaming(const std::string& bundle) const { return m_dir / "streaming" / (bundle + ".bundle"); }

    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    void Pack(const std::string& bundle, std::vector<std::pair<std::string, std::string>> entries) {
        std::vector<tools::BundleEntry> list;
        for (auto& [name, text] : entries) list.push_back({name, "", std::vector<uint8_t>(text.begin(), text.end())});
        std::string error;
        // ADD_FAILURE records the error and carries on; the ASSERT macros return from the function
        // and cannot be used in a constructor, which is where Pack is called.
        if (!tools::PackBundle(streaming(bundle).string(), std::move(list), error)) ADD_FAILURE() << error;
    }

private:
    std::string m_previousRoot;
    TempDir m_dir{"assets"};
};

class AssetTest : public ::testing::Test {
protected:
    // Static and given the folder, because it runs while the fixture's members are still being
    // initialised.
    static EngineOptions Options(const AssetFolder& folder) {
        EngineOptions o = EngineHarness::Defaults();
        o.assetsDir = folder.dir();
        return o;
    }
    void SetUp() override {
        App::ResetForTests();
        WebCache::SetDirectory(h.TempPath("cache"));
    }
    void TearDown() override {
        App::ResetForTests();
        WebCache::Clear();
        WebCache::SetDirectory("");
        // The root is global and the folder is about to be deleted, so the next test must not
        // inherit it.
        Resources::SetAssetRoot(folder.previousRoot());
    }
    // Frames until `done` holds (file reads finish on worker threads), at most 10 s.
    bool RunUntil(const std::function<bool()>& done) {
        // Measured on the real clock, since worker threads do not follow game time.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            h.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met by the last frame before the deadline still counts.
        return done();
    }
    // A few more frames for anything that should not happen.
    void Settle() {
        // 30 frames with 1 ms sleeps give the workers at least 30 ms of real time.
        for (int i = 0; i < 30; ++i) {
            h.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Must stay above h. Members are built in order, so the folder exists when Options reads it,
    // and are destroyed in reverse, so the engine is gone before its files are.
    AssetFolder folder;
    EngineHarness h{Options(folder)};
};

}  // namespace sr
