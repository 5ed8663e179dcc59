// One resource cache with one unload policy: whatever nothing outside the caches holds is
// freed by the unload that runs at each scene change, so memory returns to its level.
#include <gtest/gtest.h>

#include <functional>

#include "support/EngineHarness.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "game/core/App.h"
#include "game/core/MgrLevel.h"

namespace sr {
namespace {

// Loads one resource of a kind and hands back something that holds it, as a scene object would.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<const void>()> load;
    bool counted = true;  // bytes known
};

const Kind kKinds[] = {
    {"template", [] { return std::shared_ptr<const void>(Resources::LoadTemplate("App")); }},
    {"clip", [] { return std::shared_ptr<const void>(AudioClip::Load("Audios/a01")); }},
    {"texture", [] { return std::shared_ptr<const void>(Texture::LoadResource("Textures/rate_stars_gold")); }},
    {"atlas sprite", [] { return std::shared_ptr<const void>(Atlas::FindSprite("brand/bird")); }},
    {"skeleton", [] { return std::shared_ptr<const void>(SkeletonData::Load("Animations/dino_0")); }},
    {"animator controller", [] { return std::shared_ptr<const void>(AnimatorController::Load("Animations/cloud")); }},
    {"font", [] { return std::shared_ptr<const void>(Font::Get(23)); }, false},
};

TEST(ResourceCache, EveryKindIsKeptWhileHeldAndFreedByTheOneUnload) {
    EngineHarness h;
    Resources::UnloadUnused();
    const ResourceStats empty = Resources::stats();
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        auto held = k.load();
        ASSERT_TRUE(held);
        const ResourceStats loaded = Resources::stats();
        EXPECT_EQ(loaded.count, empty.count + 1);
        if (k.counted) {
            EXPECT_GT(loaded.bytes, empty.bytes);
        }
        EXPECT_EQ(k.load(), held) << "a second load shares the first";
        Resources::UnloadUnused();
        EXPECT_EQ(Resources::stats().count, loaded.count) << "held: kept";
        held.reset();
        EXPECT_GE(Resources::UnloadUnused(), 1u);
        EXPECT_EQ(Resources::stats().count, empty.count);
        EXPECT_EQ(Resources::stats().bytes, empty.bytes);
    }
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

TEST(ResourceCache, AnAtlasStaysWhileOneOfItsSpritesOrItsPictureIsHeld) {
    EngineHarness h;
    Resources::UnloadUnused();
    const size_t before = Resources::stats().count;
    auto sprite = Atlas::FindSprite("brand/bird");
    ASSERT_TRUE(sprite);
    auto picture = sprite->texture;
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::stats().count, before + 1);
    sprite.reset();
    Resources::UnloadUnused();
    EXPECT_TRUE(Atlas::Loaded("brand")) << "the picture is still drawn by someone";
    picture.reset();
    Resources::UnloadUnused();
    EXPECT_FALSE(Atlas::Loaded("brand"));
    EXPECT_EQ(Resources::stats().count, before);
    // A missing one is reported once, and its remembered failure costs nothing.
    EXPECT_FALSE(Atlas::FindSprite("no_such_atlas/x"));
    EXPECT_FALSE(Atlas::FindSprite("no_such_atlas/x"));
    EXPECT_EQ(h.CountLog(LogLevel::Error), 1);
    EXPECT_EQ(Resources::stats().count, before);
}

// The game's own scenes, title and bus selection, back and forth: what one of them alone
// loaded is gone once the other is on, and the title's level is the same after every trip.
TEST(ResourceCache, TwentySceneRoundTripsReturnToTheSameLevel) {
    EngineHarness h;
    Settings::SetInt("RateInterval", 10);  // the title's rate sign shows on every visit, the first too
    auto go = [&](const char* scene) {
        ASSERT_TRUE(App::MgrLevel().Load(scene, 0, LoadType::Default)) << scene;
        const double end = Time::unscaledTimeD() + 1.5;
        while (Time::unscaledTimeD() < end) h.Frame();
        ASSERT_EQ(Scene::Get().activeSceneName(), scene);
    };
    go("title");
    go("selectbus");
    EXPECT_TRUE(Atlas::Loaded("selectbus"));
    EXPECT_FALSE(Atlas::Loaded("title")) << "the title's own pictures went with it";
    go("title");
    const ResourceStats title = Resources::stats();
    EXPECT_FALSE(Atlas::Loaded("selectbus"));
    EXPECT_EQ(Resources::UnloadUnused(), 0u) << "nothing unheld was left behind";
    for (int trip = 1; trip <= 20; ++trip) {
        SCOPED_TRACE(trip);
        go("selectbus");
        go("title");
        const ResourceStats back = Resources::stats();
        EXPECT_EQ(back.count, title.count);
        EXPECT_EQ(back.bytes, title.bytes);
    }
    EXPECT_FALSE(Atlas::Loaded("selectbus"));
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sr
