// MgrLevel's guard, events, tear-down order and failures, and the fade overlay's pace.
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/UISprite.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"

namespace sr::flow {
namespace {

// Drives scene changes through MgrLevel and judges them by its events, the scene trace, the log
// and the colour on screen. A test builds a SceneFlow, which starts in the red scene "alpha",
// calls Load and then runs frames, since Load only accepts or refuses a change and the frames
// carry it out. The m_Loading guard spans the change and a short time after it. Tests that stream
// bundles pass true to SceneFlow. The last test drives the fade overlay directly, without a scene
// change.
TEST(MgrLevelLoad, ASecondLoadWhileOneRunsIsRefusedWithoutEvents) {
    SceneFlow flow(false, "refuse");
    Entity* backKey = Entity::Create("Back Key");
    ASSERT_NE(backKey->AddComponent("QuitApp"), nullptr);
    // The Ref reads as empty once the entity is destroyed, which the raw pointer could not show.
    Ref<Entity> backKeyRef(backKey);
    std::vector<std::string> before;
    EngineHarness::Keep(flow.level().Event_BeforeLoad.Connect([&](std::string s) { before.push_back(s); }));
    EXPECT_TRUE(flow.level().Load("beta", 0, LoadType::FadeAsync));
    EXPECT_FALSE(backKeyRef) << "the back key is gone at once, so it cannot start a second change";
    EXPECT_FALSE(flow.level().Load("alpha", 0, LoadType::Default));
    // No frame has run yet, so Event_BeforeLoad is raised inside Load itself, and only for the
    // call that was accepted.
    EXPECT_EQ(before, std::vector<std::string>{"beta"});
    RunFor(*flow.h, 1);
    EXPECT_EQ(SceneTrace(*flow.h).back(), "beta");
}

TEST(MgrLevelLoad, UnlocksThreeTenthsOfASecondAfterTheSceneLoads) {
    SceneFlow flow(false, "unlock");
    ASSERT_TRUE(flow.level().Load("beta", 0, LoadType::Default));
    while (Scene::Get().activeSceneName() != "beta") flow.h->Frame();
    // The time counts from the scene's arrival, not from the call to Load, hence the loop before
    // it. The checks at 0.25 s and 0.35 s bracket the 0.3 s lock.
    RunFor(*flow.h, 0.25);
    EXPECT_TRUE(flow.level().m_Loading);
    EXPECT_FALSE(flow.level().Load("alpha", 0, LoadType::Default));
    RunFor(*flow.h, 0.1);
    EXPECT_FALSE(flow.level().m_Loading);
    EXPECT_TRUE(flow.level().Load("alpha", 0, LoadType::Default));
}

TEST(MgrLevelLoad, TearDownClearsManagersBeforePreLoadThenDestroysWidgets) {
    SceneFlow flow(false, "teardown");
    bool pendingRan = false;
    // The 0.8 s delay ends after the tear-down but within the 1.5 s the test runs, so a call that
    // survived the change would set pendingRan.
    App::MgrTool().YieldMethod(App::MgrTool().entity(), 0.8f, [&] { pendingRan = true; });  // an owner that outlives the scene
    App::MgrAudio().Play("engine_start", true, 1, 1);
    ASSERT_TRUE(App::MgrAudio().IsPlaying("engine_start"));
    // A persistent widget goes too; a plain persistent entity stays.
    Entity* hud = Entity::Create("Hud");
    hud->DontDestroyOnLoad();
    Ref<UISprite> sprite = hud->AddComponent<UISprite>();

    std::vector<std::string> seen;
    // The state is recorded inside the event because the order cannot be told afterwards: by the
    // end both the audio and the widget are gone.
    EngineHarness::Keep(flow.level().Event_PreLoad.Connect([&](std::string target) {
        seen.push_back(target);
        seen.push_back(App::MgrAudio().m_Audios.empty() ? "audio cleared" : "audio kept");
        seen.push_back(sprite ? "widget alive" : "widget gone");
    }));
    ASSERT_TRUE(flow.level().Load("beta", 0.2f, LoadType::FadeAsync));
    RunFor(*flow.h, 1.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"beta", "audio cleared", "widget alive"}));
    EXPECT_FALSE(sprite) << "UI sprites are destroyed at the tear-down, persistent ones included";
    // Only the widget component is destroyed; the persistent entity that carried it remains.
    EXPECT_NE(Scene::Get().Find("Hud"), nullptr);
    EXPECT_FALSE(pendingRan) << "delayed calls on MgrTool die with the scene";
}

TEST(MgrLevelLoad, StreamingAddressIsTheStreamingFolder) {
    SceneFlow flow(true, "url");
    EXPECT_EQ(flow.level().m_URL, "file://" + (flow.root() / "streaming").string() + "/");
}

// A change whose bundle cannot be had comes back to the scene it left, in every streaming
// mode, unlocked and with the request released.
class MgrLevelFailedBundle : public ::testing::TestWithParam<LoadType> {};

TEST_P(MgrLevelFailedBundle, ComesBackToTheSceneItLeftAndSaysWhy) {
    SceneFlow flow(true, "fail" + std::to_string(int(GetParam())));
    // The trace already holds "alpha" from the start. Clearing it means that an "alpha" found at
    // the end was loaded by the way back.
    Trace::ClearLines();
    ASSERT_TRUE(flow.level().Load("nowhere", 0, GetParam()));
    RunFor(*flow.h, 5);
    EXPECT_EQ(SceneTrace(*flow.h).back(), "alpha");
    EXPECT_NE(Scene::Get().Find("alpha-streamed"), nullptr) << "the way back streams as well";
    EXPECT_EQ(Look(), "red");
    EXPECT_FALSE(flow.level().m_Loading);
    EXPECT_TRUE(flow.h->LogContains("nowhere.bundle"));
    EXPECT_TRUE(flow.h->LogContains("Scene 'nowhere' could not be loaded; going back to 'alpha'"));
    EXPECT_EQ(flow.level().m_Stream, nullptr) << "the failed request is released";
}

// The enum's number goes into the test name, which keeps the four names unique.
INSTANTIATE_TEST_SUITE_P(Modes, MgrLevelFailedBundle,
                         ::testing::Values(LoadType::StreamAsync, LoadType::StreamFadeAsync,
                                           LoadType::LoadingStreamFadeAsync, LoadType::LoadingCacheStreamFadeAsync),
                         [](const ::testing::TestParamInfo<LoadType>& i) { return "LoadType" + std::to_string(int(i.param)); });

TEST(MgrLevelLoad, ABundleWithoutTheSceneIsAnErrorNotACrash) {
    SceneFlow flow(true, "wrongbundle");
    // The bundle exists under the requested name but holds another scene, so the change fails
    // after the file is found, unlike the missing bundle above.
    WriteSceneBundle(flow.root() / "streaming/gamma.bundle", "other", ColourScene("other", "0,1,0"));
    ASSERT_TRUE(flow.level().Load("gamma", 0, LoadType::StreamAsync));
    RunFor(*flow.h, 4);
    EXPECT_EQ(Scene::Get().activeSceneName(), "alpha");
    EXPECT_TRUE(flow.h->LogContains("holds no scene named 'gamma'"));
}

TEST(FadeSceneOverlay, MovesThreeAlphaASecondOnGameTime) {
    SceneFlow flow(false, "fade");
    FadeScene::FadeOut();
    EXPECT_EQ(Scene::Get().Find("Fade Scene"), &FadeScene::Fade().entity());
    EXPECT_TRUE(FadeScene::Fade().entity().persistent());
    flow.h->Frames(6);  // 0.1 s
    // Six frames of 1/60 s at 3 a second give 0.3. With the clock stopped, the next 30 frames must
    // add nothing; at normal speed they would add 1.5 and reach full white.
    EXPECT_NEAR(flow.FadeAlpha(), 0.3f, 0.01f);
    Time::timeScale(0);
    flow.h->Frames(30);
    EXPECT_NEAR(flow.FadeAlpha(), 0.3f, 0.01f) << "frozen with the game clock";
    Time::timeScale(1);
    FadeScene::FadeIn();  // always from fully white, whatever it was
    flow.h->Frame();
    EXPECT_NEAR(flow.FadeAlpha(), 1 - 3.f / 60, 0.01f);
    EXPECT_EQ(Look(), "white");
    // One frame after FadeIn the alpha is 0.95, and 0.4 s at 3 a second would take off 1.2. The
    // fade therefore ends clamped at zero, which is why an exact comparison holds.
    RunFor(*flow.h, 0.4);
    EXPECT_EQ(flow.FadeAlpha(), 0.f);
    EXPECT_EQ(Look(), "red");
}

}  // namespace
}  // namespace sr::flow
