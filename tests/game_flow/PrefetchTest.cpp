// A scene change reads and decodes the atlases the next scene shows on the job queue, while the
// old scene fades and "Loading" plays: the frame that builds the next scene decodes no picture,
// and an atlas both scenes show is kept through the tear-down rather than read again.
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/jobs/JobQueue.h"
#include "engine/render/Atlas.h"

namespace sr::flow {
namespace {

// Behind "Loading" the next scene's pictures are decoded once the old scene has gone (never
// both at once), before the new one is built; what both show is held through the tear-down.
TEST(Prefetch, TheNextScenesAtlasesAreDecodedAheadAndKeptThroughTheTearDown) {
    SceneFlow flow(false, "prefetch");
    // "gamma" shows a bird from the brand atlas, on an entity that starts switched off.
    WriteFile(flow.root() / "scenes/gamma.json", R"({"entities":[{"id":1,"name":"gamma","components":[{"type":"MgrScene"}]},
        {"id":2,"parent":1,"name":"Bird","active":false,"components":[{"type":"SpriteRenderer","sprite":"brand/bird"}]}]})");
    ASSERT_FALSE(Atlas::Loaded("brand"));
    ASSERT_TRUE(flow.level().Load("gamma", 0.5f, LoadType::LoadingCacheStreamFadeAsync));
    flow.h->Frame();
    EXPECT_FALSE(Atlas::Loaded("brand")) << "not while the old scene is held";
    while (Scene::Get().activeSceneName() != "Loading" && Time::unscaledTimeD() < 20) flow.h->Frame();
    ASSERT_EQ(Scene::Get().activeSceneName(), "Loading");
    auto early = Atlas::Loaded("brand");
    ASSERT_TRUE(early) << "decoded behind \"Loading\"";
    while (Scene::Get().activeSceneName() != "gamma" && Time::unscaledTimeD() < 20) flow.h->Frame();
    ASSERT_EQ(Scene::Get().activeSceneName(), "gamma");
    EXPECT_EQ(Atlas::Loaded("brand"), early) << "held until the scene has it, not read again";

    // From gamma to a scene that shows the same atlas: the one decode serves both.
    WriteFile(flow.root() / "scenes/delta.json", R"({"entities":[{"id":1,"name":"delta","components":[{"type":"MgrScene"}]},
        {"id":2,"parent":1,"name":"Bird","components":[{"type":"SpriteRenderer","sprite":"brand/bird"}]}]})");
    flow.h->Seconds(0.5);
    ASSERT_TRUE(flow.level().Load("delta", 0, LoadType::FadeAsync));
    while (Scene::Get().activeSceneName() != "delta" && Time::unscaledTimeD() < 40) flow.h->Frame();
    EXPECT_EQ(Atlas::Loaded("brand"), early);
    EXPECT_EQ(flow.h->CountLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sr::flow
