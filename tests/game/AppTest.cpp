/*
 * Checks the root entity that carries the game's managers across scene changes, and the delayed,
 * random and bouncing effects that MgrTool runs. The managers are reached through static accessors
 * that build them on first use, so the fixture resets App around each test. Time moves only when a
 * test runs frames on the harness, which lets the tests place calls, destroyed owners and clears
 * at known moments. Results are read from the entities, the settings, the log, the trace and the
 * number of scheduled items.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenScale.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/core/MgrScene.h"
#include "game/core/MgrTool.h"

namespace sr {
namespace {

// The harness is a member, so it is built before SetUp and destroyed after TearDown: both resets
// run while the engine exists.
class AppRoot : public ::testing::Test {
protected:
    void SetUp() override { App::ResetForTests(); }
    void TearDown() override { App::ResetForTests(); }
    EngineHarness h;
};

TEST_F(AppRoot, FirstAccessBuildsTheRootOnceWithItsManagers) {
    MgrTool& tool = App::MgrTool();
    EXPECT_EQ(&App::MgrTool(), &tool);
    Entity* root = Scene::Get().Find("App");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->persistent());
    EXPECT_EQ(tool.entity().name, "MgrTool");
    EXPECT_EQ(tool.entity().parent(), root);
    EXPECT_EQ(App::MgrData()._Bus._ID, 0);
    EXPECT_EQ(App::MgrData().entity().name, "MgrData");
    // Survives a scene change.
    h.LoadScene(R"({"entities":[]})", "next");
    // Comparing addresses shows that this is the same manager, not one built anew after the
    // change.
    EXPECT_EQ(&App::MgrTool(), &tool);
}

TEST_F(AppRoot, FirstRunIsTrueOnlyOnTheFirstLaunch) {
    App::MgrConfig();
    EXPECT_TRUE(App::FirstRun);
    EXPECT_EQ(Settings::GetString("FirstRun"), "false");
    // Stands in for a second launch: the entities and App's state go, but the settings stay, and
    // the stored "false" is what the next access finds.
    Scene::Get().Clear();
    App::ResetForTests();
    App::MgrConfig();
    EXPECT_FALSE(App::FirstRun);
}

TEST_F(AppRoot, MgrSceneFallsBackToAPlainRootAndFollowsScenes) {
    MgrScene& plain = App::MgrScene();
    EXPECT_EQ(plain.entity().name, "MgrScene");
    EXPECT_EQ(&App::MgrScene(), &plain);
    // A MgrScene that comes with a scene takes the place of the plain one built on demand.
    h.LoadScene(R"({"entities":[{"id":1,"name":"root","components":[{"type":"MgrScene"}]}]})", "s");
    EXPECT_EQ(App::MgrScene().entity().name, "root");
    // Null is refused with a log line, and the scene's own manager stays in place.
    App::MgrScene(nullptr);
    EXPECT_TRUE(h.LogContains("MgrScene Error!"));
    EXPECT_EQ(App::MgrScene().entity().name, "root");
}

TEST_F(AppRoot, OnlyTheHuaWeiEditionAsksTheStoreForUpdates) {
    App::MgrConfig();
    EXPECT_TRUE(h.TraceEvents("android_call").empty());
    App::MgrConfig()._ExportType = ExportType::HuaWeiFree;
    App::MgrConfig().HWCheckUpdate();
    auto calls = h.TraceEvents("android_call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("HWCheckUpdate"), std::string::npos);
}

TEST_F(AppRoot, DelayedCallsDieWithTheSceneChangeOrTheirOwner) {
    int calls = 0, ownerless = 0;
    Entity* caller = Entity::Create("caller");
    Entity* shortLived = Entity::Create("short-lived");
    // Three calls are waiting: this one at 0.5 s, one at the end of the frame and one at 0.3 s for
    // an owner that is soon destroyed. The first frame brings calls to 1. The call added at about
    // 0.2 s fires at about 0.3 s and makes it 2, and Clear then drops this one before its time.
    App::MgrTool().YieldMethod(*caller, 0.5f, [&] { ++calls; });
    App::MgrTool().YieldMethod(*caller, [&] { ++calls; });  // end of this frame
    App::MgrTool().YieldMethod(*shortLived, 0.3f, [&] { ++ownerless; });
    h.Frame();
    EXPECT_EQ(calls, 1);
    caller->SetActive(false);  // an inactive owner still gets its calls
    Destroy(shortLived);
    h.Seconds(0.2);
    App::MgrTool().YieldMethod(*caller, 0.1f, [&] { ++calls; });
    h.Seconds(0.15);
    EXPECT_EQ(calls, 2);
    App::MgrTool().Clear();  // what scene loading does
    h.Seconds(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ownerless, 0);
}

TEST_F(AppRoot, RandomCallsFireWithinTheirBoundsUntilTheOwnerGoesOrTheSceneChanges) {
    Entity* owner = Entity::Create("owner");
    std::vector<float> fired;
    std::vector<float> intervals;
    // Naming the function type picks the form that is handed the interval; the calls further down
    // use the one without an argument.
    App::MgrTool().RandomMethod(owner, std::function<void(float)>([&](float d) {
                                    fired.push_back(Time::time());
                                    intervals.push_back(d);
                                }),
                                2.f, 5.f);
    EXPECT_EQ(App::MgrTool().RandomMethodCount(), 1u);
    h.Seconds(30);
    // Even at the longest interval of 5 s, 30 s hold six calls; asking for five leaves room for
    // rounding to frames.
    ASSERT_GE(fired.size(), 5u);
    EXPECT_LE(fired[0], 5.1f);
    for (size_t i = 1; i < fired.size(); ++i) {
        // Calls land on whole frames, so the measured distance may miss the drawn interval by a
        // little.
        EXPECT_GE(fired[i] - fired[i - 1], 2.f - 0.05f);
        EXPECT_LE(fired[i] - fired[i - 1], 5.f + 0.05f);
    }
    for (float d : intervals) EXPECT_TRUE(d >= 2.f && d <= 5.f);
    Destroy(owner);
    h.Frames(2);
    EXPECT_EQ(App::MgrTool().RandomMethodCount(), 0u);

    Entity* other = Entity::Create("other");
    int count = 0;
    App::MgrTool().RandomMethod(other, std::function<void()>([&] { ++count; }), 0.1f, 0.2f);
    // A call without an owner is not taken on, so the count stays at 1.
    App::MgrTool().RandomMethod(nullptr, std::function<void()>([&] { ++count; }), 0.1f, 0.2f);
    EXPECT_EQ(App::MgrTool().RandomMethodCount(), 1u);
    App::MgrTool().Clear();
    // At 0.2 s at most between calls, a surviving one would have fired about five times by now.
    h.Seconds(1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(App::MgrTool().RandomMethodCount(), 0u);
}

TEST_F(AppRoot, ShakesCloserThanHalfASecondMerge) {
    Entity* button = Entity::Create("button");
    MgrTool& tool = App::MgrTool();
    // Other items may be scheduled already, so a bounce is counted as one more than this.
    int base = int(Scheduler::Count());
    tool.TweenShake(*button, 0);
    EXPECT_EQ(int(Scheduler::Count()), base + 1);
    h.Seconds(0.3);
    tool.TweenShake(*button, 0);  // ignored: the first bounce (0.45 s) is still going
    EXPECT_EQ(int(Scheduler::Count()), base + 1);
    h.Seconds(0.3);
    // The first bounce ended at 0.45 s. Had the second shake started its own at 0.3 s, that would
    // run until 0.75 s and still be counted here.
    EXPECT_EQ(int(Scheduler::Count()), base);
    tool.TweenShake(*button, 0);  // 0.6 s after the first: a second bounce
    EXPECT_EQ(int(Scheduler::Count()), base + 1);
    h.Seconds(0.6);
    EXPECT_NEAR(button->transform().localScale().x, 1.f, 1e-4);
}

TEST_F(AppRoot, ShakeReadsTheScaleAfterItsDelay) {
    Entity* button = Entity::Create("button");
    App::MgrTool().TweenShake(*button, 0.2f);
    h.Seconds(0.1);
    // The scale changes while the shake is still waiting. Had it been read at the call, the button
    // would end at 1 instead of 2.
    button->transform().localScale({2, 2, 2});
    h.Seconds(0.2);  // 0.1 s into the bounce: growing towards 1.3 x 2
    EXPECT_GT(button->transform().localScale().x, 2.f);
    h.Seconds(0.6);
    EXPECT_NEAR(button->transform().localScale().x, 2.f, 1e-4);
}

TEST_F(AppRoot, PressShrinksThenReturnsExactly) {
    Entity* button = Entity::Create("button");
    button->transform().localScale({1.5f, 1.5f, 1});
    App::MgrTool().TweenPress(*button, 0.3f, 0.8f);
    h.Seconds(0.1);
    EXPECT_LT(button->transform().localScale().x, 1.5f);
    // At 0.6 s the press is over, and the scale has to be the 1.5 it started from, not 1.
    h.Seconds(0.5);
    EXPECT_NEAR(button->transform().localScale().x, 1.5f, 1e-4);
    EXPECT_NEAR(button->transform().localScale().y, 1.5f, 1e-4);
}

TEST(MgrToolStatic, RandomExceptNeverReturnsTheExceptionOrTheUpperBound) {
    // Only 0, 1, 3 and 4 are allowed. The draw is random, so it is repeated often enough that a
    // stray 2 or 5 would hardly stay hidden.
    for (int i = 0; i < 2000; ++i) {
        int v = MgrTool::RandomExcept(0, 5, 2);
        ASSERT_TRUE(v >= 0 && v < 5 && v != 2) << v;
    }
}

}  // namespace
}  // namespace sr
