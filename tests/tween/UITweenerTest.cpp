/*
 * Runs tweens on fresh entities in an engine harness and compares the animated value after a
 * counted number of frames with one worked out by hand. Most cases start with Begin, which takes
 * the present value as the start; the delay and scene cases fill in the component's fields
 * directly or through JSON. Time advances with the stepped frames, so 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include "support/EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"

namespace sr::test {
namespace {

// The harness steps 1/60 s a frame; a tween begun between frames first advances in the next.
constexpr int kFps = 60;

TEST(UITweener, PositionFollowsEachMethodOverTime) {
    struct Row {
        UITweener::Method method;
        float seconds;
        float expected;  // x of a 0 -> 10 move over 1 s
    };
    // The eased values lie on sine curves: EaseIn at half time is 1 - sin(45 degrees) = 0.29289 of
    // the way, EaseOut is sin(45 degrees) = 0.70711, and EaseInOut at a quarter is half of
    // 0.29289.
    const Row rows[] = {
        {UITweener::Method::Linear, 0.25f, 2.5f},   {UITweener::Method::Linear, 0.5f, 5.f},
        {UITweener::Method::EaseIn, 0.5f, 2.9289f}, {UITweener::Method::EaseOut, 0.5f, 7.0711f},
        {UITweener::Method::EaseInOut, 0.25f, 1.4645f}, {UITweener::Method::EaseInOut, 0.5f, 5.f},
        {UITweener::Method::Linear, 1.f, 10.f},     {UITweener::Method::EaseIn, 1.f, 10.f},
    };
    for (const Row& r : rows) {
        EngineHarness h;
        Entity* e = Entity::Create("mover");
        auto* tw = TweenPosition::Begin(*e, 1.f, {10, 0, 0});
        tw->method = r.method;
        EXPECT_FLOAT_EQ(e->transform().localPosition().x, 0.f);
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
        // number does not lose one; 0.25 s gives int(15.5) = 15.
        h.Frames(int(r.seconds * kFps + 0.5f));
        EXPECT_NEAR(e->transform().localPosition().x, r.expected, 1e-3)
            << "method " << int(r.method) << " at " << r.seconds << " s";
    }
}

TEST(UITweener, OnceEndsExactlyDisablesAndCallsBackOnce) {
    EngineHarness h;
    Entity* e = Entity::Create("mover");
    e->transform().localPosition({1, 1, 0});
    auto* tw = TweenPosition::Begin(*e, 0.5f, {3, 5, 0});
    int finished = 0;
    EngineHarness::Keep(tw->onFinished.Connect([&] { ++finished; }));
    // 0.5 s is 30 frames: after 29 the tween must still run, and the 30th must land on the target
    // exactly, without a tolerance.
    h.Frames(29);
    EXPECT_TRUE(tw->enabled());
    EXPECT_EQ(finished, 0);
    h.Frames(1);
    EXPECT_EQ(e->transform().localPosition(), (Vec3{3, 5, 0}));
    EXPECT_FALSE(tw->enabled());
    EXPECT_EQ(finished, 1);
    h.Frames(30);
    EXPECT_EQ(finished, 1);
}

TEST(UITweener, LoopAndPingPongWrapAtTheEnds) {
    struct Row {
        UITweener::Style style;
        float seconds;
        float expected;  // 0 -> 1 over 0.5 s
    };
    // Time divided by 0.5 s gives the cycles: 0.6 s is 1.2, which Loop shows as 0.2 and PingPong,
    // on its way back, as 0.8. At 1.1 s, 2.2 cycles, PingPong goes forwards again and shows 0.2.
    const Row rows[] = {
        {UITweener::Style::Loop, 0.25f, 0.5f},     {UITweener::Style::Loop, 0.6f, 0.2f},
        {UITweener::Style::Loop, 1.1f, 0.2f},      {UITweener::Style::PingPong, 0.6f, 0.8f},
        {UITweener::Style::PingPong, 0.9f, 0.2f},  {UITweener::Style::PingPong, 1.1f, 0.2f},
    };
    for (const Row& r : rows) {
        EngineHarness h;
        Entity* e = Entity::Create("blinker");
        e->AddComponent<SpriteRenderer>();
        auto* tw = TweenAlpha::Begin(*e, 0.5f, 1.f);
        // Begin has already taken the present alpha as the start, so it is replaced before the
        // first frame to fade from 0 to 1.
        tw->from = 0;
        tw->style = r.style;
        h.Frames(int(r.seconds * kFps + 0.5f));
        EXPECT_NEAR(e->GetComponent<SpriteRenderer>()->color.a, r.expected, 1e-3)
            << "style " << int(r.style) << " at " << r.seconds << " s";
        EXPECT_TRUE(tw->enabled());
    }
}

TEST(UITweener, BeginRestartsTheSameTweenFromTheCurrentValue) {
    EngineHarness h;
    Entity* e = Entity::Create("button");
    auto* first = TweenScale::Begin(*e, 1.f, {2, 2, 2});
    int finished = 0;
    EngineHarness::Keep(first->onFinished.Connect([&] { ++finished; }));
    h.Frames(30);
    EXPECT_NEAR(e->transform().localScale().x, 1.5f, 1e-4);

    // Begun again halfway from 1 to 2, the same component starts at 1.5, so 30 of its new 60
    // frames bring it to 1.25. The callback connected earlier stays and fires when this second run
    // ends.
    auto* second = TweenScale::Begin(*e, 1.f, {1, 1, 1});
    EXPECT_EQ(second, first);
    EXPECT_EQ(e->GetComponents<TweenScale>().size(), 1u);
    EXPECT_EQ(second->from, (Vec3{1.5f, 1.5f, 1.5f}));
    h.Frames(30);
    EXPECT_NEAR(e->transform().localScale().x, 1.25f, 1e-4);
    EXPECT_EQ(finished, 0);
    h.Frames(30);
    EXPECT_NEAR(e->transform().localScale().x, 1.f, 1e-6);
    EXPECT_EQ(finished, 1);

    // A finished tween begun again plays again, from where it stands.
    TweenScale::Begin(*e, 0.5f, {3, 3, 3});
    h.Frames(15);
    EXPECT_NEAR(e->transform().localScale().x, 2.f, 1e-4);

    // Zero duration jumps at once.
    TweenScale::Begin(*e, 0, {4, 4, 4});
    EXPECT_EQ(e->transform().localScale(), (Vec3{4, 4, 4}));
    EXPECT_FALSE(first->enabled());
}

TEST(UITweener, TimeScaleZeroFreezesAndResumeContinues) {
    EngineHarness h;
    Entity* e = Entity::Create("turner");
    TweenRotation::Begin(*e, 1.f, {0, 0, 90});
    h.Frames(30);
    EXPECT_NEAR(e->transform().localEulerAngles().z, 45.f, 1e-3);
    Time::timeScale(0);
    h.Frames(120);
    EXPECT_NEAR(e->transform().localEulerAngles().z, 45.f, 1e-3);
    Time::timeScale(1);
    // The 120 frozen frames added nothing, so 45 frames count in all: 45 / 60 * 90 = 67.5 degrees.
    h.Frames(15);
    EXPECT_NEAR(e->transform().localEulerAngles().z, 67.5f, 1e-3);

    // Opted out of game time, it keeps going through a pause.
    Entity* f = Entity::Create("ticker");
    auto* tw = TweenPosition::Begin(*f, 1.f, {1, 0, 0});
    tw->ignoreTimeScale = true;
    Time::timeScale(0);
    h.Frames(30);
    EXPECT_NEAR(f->transform().localPosition().x, 0.5f, 1e-3);
}

TEST(UITweener, DelayHoldsTheValueThenCounts) {
    EngineHarness h;
    Entity* e = Entity::Create("late");
    auto* tw = e->AddComponent<TweenPosition>();
    tw->enabled(false);
    tw->from = {0, 0, 0};
    tw->to = {0, 6, 0};
    tw->duration = 0.5f;
    tw->delay = 0.5f;
    tw->ResetToBeginning();
    tw->PlayForward();
    // The first 30 frames use up the delay; the next 15 are half of the move, so y is 3, and the
    // last 15 reach 6.
    h.Frames(30);
    EXPECT_FLOAT_EQ(e->transform().localPosition().y, 0.f);
    h.Frames(15);
    EXPECT_NEAR(e->transform().localPosition().y, 3.f, 1e-3);
    h.Frames(15);
    EXPECT_FLOAT_EQ(e->transform().localPosition().y, 6.f);
    EXPECT_FALSE(tw->enabled());

    // Replay: the delay runs again after a reset, not after a plain reverse.
    tw->PlayReverse();
    // Had the delay been counted again, y would still be 6 here.
    h.Frames(15);
    EXPECT_NEAR(e->transform().localPosition().y, 3.f, 1e-3);
    tw->ResetToBeginning();  // backwards now: the start is the end value
    EXPECT_FLOAT_EQ(e->transform().localPosition().y, 6.f);
    tw->PlayForward();
    EXPECT_FLOAT_EQ(e->transform().localPosition().y, 6.f);
}

TEST(UITweener, SceneTweenEnabledInDataPlaysFromItsStart) {
    EngineHarness h;
    h.LoadScene(R"({"entities":[{"id":1,"name":"spring","components":[
        {"type":"TweenScale","from":[1,1,1],"to":[1,3,1],"duration":0.5,"method":"EaseInOut","style":"PingPong"}]}]})");
    Entity* e = Scene::Get().Find("spring");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
    auto* tw = e->GetComponent<TweenScale>();
    EXPECT_EQ(tw->method, UITweener::Method::EaseInOut);
    h.Frames(15);
    EXPECT_NEAR(e->transform().localScale().y, 2.f, 1e-3);
    // 45 frames in all are 1.5 passes of 0.5 s: one up to 3, then half of the way back, where the
    // symmetrical easing is at 2 again.
    h.Frames(30);
    EXPECT_NEAR(e->transform().localScale().y, 2.f, 1e-3);
    EXPECT_TRUE(tw->enabled());
}

}  // namespace
}  // namespace sr::test
