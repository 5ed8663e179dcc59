// A headless frame measured for --frame-stats does the game's whole work, the draw list's build
// included (only rasterising is left out), and a frame that loads a scene is counted apart.
#include "RenderFixture.h"
#include "engine/app/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

class MeasuredFrame : public RenderTest {
protected:
    void SetUp() override { Boot("software"); }
    void TearDown() override {
        Engine::Get().frameStats().Enable(false);
        RenderTest::TearDown();
    }
};

TEST_F(MeasuredFrame, AHeadlessMeasuredFrameBuildsTheDrawList) {
    OrthoCamera(1.5f);
    Entity::Create("thing")->AddComponent<SpriteRenderer>()->SetSprite("test/red");
    harness->Frame();
    EXPECT_EQ(RenderSystem::Get()->lastFrame().triangleCount(), 0u) << "unmeasured and unseen: nothing is built";
    Engine::Get().frameStats().Enable(true);
    harness->Frame();
    EXPECT_EQ(RenderSystem::Get()->lastFrame().triangleCount(), 2u);
}

TEST_F(MeasuredFrame, TheFrameThatLoadsASceneIsALoadFrame) {
    FrameStats& stats = Engine::Get().frameStats();
    stats.Enable(true);
    stats.Take();
    harness->Frames(3);
    harness->LoadScene(R"({"entities": [{"id": 1, "name": "a"}]})", "first");
    harness->Frames(2);
    // The three frames before went to the old scene's line when the load replaced it.
    FrameStats::Summary s = stats.Take();
    EXPECT_EQ(s.frames, 2);
    EXPECT_EQ(s.loadFrames, 1);
}

}  // namespace
}  // namespace sr::test
