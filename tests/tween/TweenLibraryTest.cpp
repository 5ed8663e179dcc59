/*
 * Checks the Tween calls by stepping a headless engine a known number of frames and comparing the
 * entity's transform or sprite colour with a value worked out by hand. The harness steps 1/60 s,
 * so 30 frames are half a second. A Tween call starts an action on the entity, and its ease, delay
 * and completion callback are chained onto the result. The easing curves are plain functions and
 * are tested without an engine.
 */
#include <gtest/gtest.h>

#include "support/EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAction.h"

namespace sr::test {
namespace {

TEST(Easing, NamedCurvesHitTheirKnownPoints) {
    struct Row {
        const char* name;
        float t, expected;
    };
    // easeInOutQuad is 2t² in the first half, so 0.25 gives 0.125; the second half mirrors it, so
    // 0.75 gives 1 - 2 * 0.25² = 0.875.
    const Row rows[] = {
        {"linear", 0.3f, 0.3f},          {"easeInQuad", 0.5f, 0.25f},    {"easeOutQuad", 0.5f, 0.75f},
        {"easeInOutQuad", 0.25f, 0.125f}, {"easeInOutQuad", 0.75f, 0.875f}, {"easeInCubic", 0.5f, 0.125f},
        {"easeOutCubic", 0.5f, 0.875f},  {"easeInOutCubic", 0.25f, 0.0625f}, {"easeOutBack", 1.f, 1.f},
        {"easeOutBounce", 1.f, 1.f},     {"easeInBounce", 0.f, 0.f},
    };
    for (const Row& r : rows) {
        Ease e;
        // Stops the test at an unknown name, since e has no value until the lookup fills it.
        ASSERT_TRUE(EaseFromName(r.name, e)) << r.name;
        EXPECT_EQ(EaseName(e), r.name);
        EXPECT_NEAR(Evaluate(e, r.t), r.expected, 1e-5) << r.name << " at " << r.t;
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << r.name;
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << r.name;
    }
    // easeOutBack overshoots before settling: the bounce children see.
    EXPECT_GT(Evaluate(Ease::EaseOutBack, 0.7f), 1.05f);
    Ease untouched = Ease::EaseInCubic;
    EXPECT_FALSE(EaseFromName("easeSideways", untouched));
    EXPECT_EQ(untouched, Ease::EaseInCubic);
}

TEST(TweenLibrary, MoveByUpThenDownLikeACollectedItem) {
    EngineHarness h;
    Entity* prop = Entity::Create("prop");
    prop->transform().localPosition({2, 1, 0});
    int ups = 0, downs = 0;
    Tween::MoveBy(*prop, {0, 1.5f, 0}, 0.5f)->SetEase(Ease::EaseOutQuad)->OnComplete([&] {
        ++ups;
        Tween::MoveBy(*prop, {0, -1.5f, 0}, 0.5f)->SetEase(Ease::EaseInCubic)->OnComplete([&] { ++downs; });
    });
    EXPECT_TRUE(Tween::IsTweening(*prop));
    h.Frames(15);  // 0.25 s: easeOutQuad(0.5) = 0.75
    EXPECT_NEAR(prop->transform().localPosition().y, 1 + 1.5f * 0.75f, 1e-4);
    h.Frames(15);
    EXPECT_EQ(ups, 1);
    EXPECT_NEAR(prop->transform().localPosition().y, 2.5f, 1e-4);
    h.Frames(15);  // easeInCubic(0.5) = 0.125
    EXPECT_NEAR(prop->transform().localPosition().y, 2.5f - 1.5f * 0.125f, 1e-4);
    h.Frames(15);
    EXPECT_EQ(downs, 1);
    EXPECT_NEAR(prop->transform().localPosition().y, 1.f, 1e-4);
    EXPECT_EQ(prop->transform().localPosition().x, 2.f);
    // Two spare frames let finished actions be taken off the entity; the checks want no component
    // left behind, not just no movement.
    h.Frames(2);
    EXPECT_FALSE(Tween::IsTweening(*prop));
    EXPECT_TRUE(prop->GetComponents<TweenAction>().empty());
}

TEST(TweenLibrary, RelativeTweensAddUpAndAbsoluteOnesReadTheirStartAfterTheDelay) {
    EngineHarness h;
    Entity* bar = Entity::Create("bar");
    Tween::RotateBy(*bar, {0, 0, 121.6f}, 0.5f);
    Tween::RotateBy(*bar, {0, 0, 30}, 0.5f)->SetEase(Ease::Linear);
    h.Frames(40);
    // Both turns run over the same 30 frames and each adds its own share: 121.6 + 30 = 151.6. If
    // each wrote absolute angles, one would overwrite the other.
    EXPECT_NEAR(bar->transform().localEulerAngles().z, 151.6f, 1e-3);

    Entity* mover = Entity::Create("mover");
    Tween::MoveTo(*mover, {10, 0, 0}, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.5f);
    h.Frames(15);
    mover->transform().position({4, 0, 0});  // moved during the delay: the tween starts here
    h.Frames(15);
    EXPECT_NEAR(mover->transform().position().x, 4.f, 1e-4);
    h.Frames(15);
    // Frame 45 is 15 frames past the delay, half of the move from 4 to 10: 4 + 6 * 0.5 = 7. A
    // start read at creation would give 5.
    EXPECT_NEAR(mover->transform().position().x, 7.f, 1e-3);
    h.Frames(15);
    EXPECT_NEAR(mover->transform().position().x, 10.f, 1e-4);
}

TEST(TweenLibrary, ColourAndScaleOfASprite) {
    EngineHarness h;
    Entity* sky = Entity::Create("sky");
    auto* sr = sky->AddComponent<SpriteRenderer>();
    Tween::ColorTo(*sky, {0.2f, 0.4f, 1.0f, 0.5f}, 1.f)->SetEase(Ease::Linear);
    Tween::ScaleTo(*sky, {2, 2, 1}, 1.f)->SetEase(Ease::Linear);
    h.Frames(30);
    // Halfway from an opaque white start: red from 1 to 0.2 gives 0.6, alpha from 1 to 0.5 gives
    // 0.75.
    EXPECT_NEAR(sr->color.r, 0.6f, 1e-3);
    EXPECT_NEAR(sr->color.a, 0.75f, 1e-3);
    EXPECT_NEAR(sky->transform().localScale().x, 1.5f, 1e-3);
    h.Frames(30);
    EXPECT_EQ(sr->color, (Color{0.2f, 0.4f, 1.0f, 0.5f}));

    Entity* bare = Entity::Create("bare");
    Tween::ColorTo(*bare, Color::Clear(), 0.2f);
    EXPECT_TRUE(h.LogContains("has no renderer"));
    h.Frames(20);  // finishes without harm
    EXPECT_FALSE(Tween::IsTweening(*bare));
}

TEST(TweenLibrary, TimeScaleZeroFreezesCancelStopsAndDestructionEnds) {
    EngineHarness h;
    Entity* a = Entity::Create("a");
    int calls = 0;
    Tween::MoveBy(*a, {1, 0, 0}, 1.f)->SetEase(Ease::Linear)->OnComplete([&] { ++calls; });
    h.Frames(30);
    Time::timeScale(0);
    // These frames add no game time, so the move stays at 30 of its 60 frames; the 15 after the
    // scale is restored bring it to 45 / 60 = 0.75.
    h.Frames(300);
    EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-3);
    Time::timeScale(1);
    h.Frames(15);
    EXPECT_NEAR(a->transform().localPosition().x, 0.75f, 1e-3);

    Tween::Cancel(*a);
    EXPECT_FALSE(Tween::IsTweening(*a));
    h.Frames(60);
    EXPECT_NEAR(a->transform().localPosition().x, 0.75f, 1e-3);
    EXPECT_EQ(calls, 0);

    Entity* b = Entity::Create("b");
    Tween::ScaleTo(*b, {3, 3, 3}, 0.5f)->OnComplete([&] { ++calls; });
    h.Frames(5);
    Destroy(b);
    // Well past the 30 frames the scaling would have taken, so a callback that outlived its entity
    // would show in calls.
    h.Frames(60);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace sr::test
