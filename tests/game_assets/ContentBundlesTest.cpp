// The content build packs every template and every scene into its own bundle, so a bundle
// build finds the same documents a resource build does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "EngineHarness.h"
#include "engine/core/Document.h"
#include "game/core/App.h"
#include "game/core/MgrBundle.h"
#include "game/core/MgrPrefab.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

// One document and the two names a bundle load needs: the bundle, and the asset inside it.
struct Packed {
    std::string source, bundle, asset;
};

// Derives the names from the source folders, so a newly added document is tested without a change
// here. For example, Prefabs/dino_1.json would give the asset "dino_1", with its bundle name from
// BundleNameOf; a scene uses its relative path for both.
std::vector<Packed> Expected() {
    std::vector<Packed> out;
    const fs::path templates = fs::path(SR_SOURCE_DIR) / "content/templates";
    for (const auto& f : fs::recursive_directory_iterator(templates)) {
        if (f.path().extension() != ".json") continue;
        // Drops the extension and uses forward slashes on every platform, which the prefix tests
        // below rely on.
        std::string rel = fs::relative(f.path(), templates).replace_extension().generic_string();
        if (rel.starts_with("Area Paint/")) continue;  // built-in only: the paint tools' effects
        if (rel.starts_with("Prefabs/")) rel = rel.substr(8);
        out.push_back({f.path().string(), MgrPrefab::BundleNameOf(rel), rel});
    }
    const fs::path scenes = fs::path(SR_SOURCE_DIR) / "content/scenes";
    // Iterating over a folder that does not exist would throw.
    if (fs::exists(scenes))
        for (const auto& f : fs::recursive_directory_iterator(scenes)) {
            if (f.path().extension() != ".json") continue;
            std::string rel = fs::relative(f.path(), scenes).replace_extension().generic_string();
            out.push_back({f.path().string(), rel, rel});
        }
    return out;
}

// An empty component, there because a routine needs a component to run on.
class BundleCaller : public Component {};
SR_COMPONENT(BundleCaller);

TEST(ContentBundles, EveryTemplateAndSceneHasItsBundle) {
    EngineHarness h;
    App::ResetForTests();
    auto expected = Expected();
    // Without this, an empty list would pass: zero loaded equals zero expected.
    ASSERT_FALSE(expected.empty());
    auto* caller = Entity::Create("caller")->AddComponent<BundleCaller>();
    size_t loaded = 0;
    for (const auto& p : expected) {
        caller->StartRoutine(App::MgrBundle().IE_LoadAsset<Document>(
            p.bundle, p.asset, [&](std::shared_ptr<const Document> doc) { loaded += doc != nullptr; }, true));
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loads progress while frames run. A document that arrives as null is not counted, so one
    // failure makes the loop run its full 20 s before the check below reports it.
    while (loaded < expected.size() && std::chrono::steady_clock::now() < end) {
        h.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(loaded, expected.size());
    for (const auto& r : h.log())
        if (r.level == LogLevel::Error) ADD_FAILURE() << r.text;
    // Done while the engine still exists, as it is destroyed at the end of this scope.
    App::ResetForTests();
}

}  // namespace
}  // namespace sr
