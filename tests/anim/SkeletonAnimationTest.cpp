// SkeletonAnimation in the running engine: the dinosaur rigs played, queued, switched off, and
// their events reaching handlers by name.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineHarness.h"
#include "engine/anim/FollowBone.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Fields.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace sr::test {
namespace {

// Stands in for a sound component: its methods note each call in `heard`, so a test can compare
// both the order and the text of the events that arrived.
class AudioProbe : public Component {
public:
    std::vector<std::string> heard;
    void AE_PlayAudio(const std::string& clip) { heard.push_back(clip); }
    void AE_Wave() { heard.push_back("wave"); }
    void Reflect(Fields& f) override {
        // Registering a method under its name is what lets an event key of that name reach it.
        // AE_Nobody, used further down, is left out on purpose of being unhandled.
        f.method("AE_PlayAudio", &AudioProbe::AE_PlayAudio);
        f.method("AE_Wave", &AudioProbe::AE_Wave);
    }
};
SR_COMPONENT(AudioProbe);

class SkeletonAnimationRun : public ::testing::Test {
protected:
    // Builds a one-entity scene around the given rig and animation names, with the probe on the
    // same entity so that it can hear the events. The names go into the JSON as they are and must
    // not contain quotes.
    SkeletonAnimation* Spawn(const char* rig, const char* animation) {
        auto roots = h.Spawn(std::string(R"({"entities": [{"id": 1, "name": "dino", "components": [
            {"type": "SkeletonAnimation", "skeletonData": ")") + rig + R"(", "animationName": ")" + animation +
                             R"("}, {"type": "AudioProbe"}]}]})");
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not
        // compile in a function that returns a pointer. The line below therefore handles an empty
        // result.
        EXPECT_EQ(roots.size(), 1u);
        return roots.empty() ? nullptr : roots[0]->GetComponent<SkeletonAnimation>();
    }
    EngineHarness h;
};

TEST_F(SkeletonAnimationRun, PlaysOnceThenTheQueuedLoopByName) {
    SkeletonAnimation* a = Spawn("Animations/dino_2", "dengdai");
    ASSERT_TRUE(a && a->state());
    EXPECT_TRUE(a->entity().GetComponent<SkeletonRenderer>());  // added when missing
    EXPECT_EQ(a->CurrentName(), "dengdai");

    a->SetAnimation(0, "chuxian", false);
    a->AddAnimation(0, "dengdai", true, 0);
    EXPECT_EQ(a->CurrentName(), "chuxian");
    // Read while "chuxian" is current, as the duration belongs to the current entry. The waits
    // below are taken from it, so the test still holds if the clip gets longer.
    float length = a->CurrentDuration();
    EXPECT_GT(length, 0.3f);
    h.Seconds(length * 0.5);
    EXPECT_EQ(a->CurrentName(), "chuxian");
    // Together the two waits pass the end by 0.05 s, enough for the queued entry to take over.
    h.Seconds(length * 0.5 + 0.05);
    EXPECT_EQ(a->CurrentName(), "dengdai");
    EXPECT_EQ(h.TraceEvents("animation").size(), 3u);  // dengdai, chuxian, dengdai
}

// The renderer comes after the animation in the template, so the animation must find it rather
// than add a second one. The sorting order of 30 shows that the designer's renderer is the one in
// use.
TEST_F(SkeletonAnimationRun, ATemplateWithItsOwnRendererKeepsJustThatOne) {
    auto roots = h.Spawn(R"({"entities": [{"id": 1, "name": "dino_4", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Animations/dino_4", "animationName": "chuxian", "loop": false},
        {"type": "SkeletonRenderer", "sortingOrder": 30}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    auto renderers = roots[0]->GetComponents<SkeletonRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    auto* a = roots[0]->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(a->renderer(), renderers[0]);
    EXPECT_EQ(a->renderer()->sortingOrder, 30);
    EXPECT_FALSE(a->state()->GetCurrent(0)->loop);
}

TEST_F(SkeletonAnimationRun, SwitchedOffItHoldsThePoseAndResumesWhereItWas) {
    SkeletonAnimation* a = Spawn("Animations/dino_0", "dianjixiaoguo");
    ASSERT_TRUE(a && a->state());
    // Lets some time pass first, so that holding the pose can be told from standing at time zero.
    h.Frames(6);
    a->enabled(false);
    float time = a->state()->GetCurrent(0)->trackTime();
    float scaleY = a->skeleton()->FindBone("ground")->local.scale.y;
    h.Frames(10);
    // Compared with the value read just after switching off: ten frames must add nothing to it.
    EXPECT_FLOAT_EQ(a->state()->GetCurrent(0)->trackTime(), time);
    EXPECT_FLOAT_EQ(a->skeleton()->FindBone("ground")->local.scale.y, scaleY);
    a->enabled(true);
    h.Frames(3);
    EXPECT_GT(a->state()->GetCurrent(0)->trackTime(), time);
    // Game time stopped (the confirmation view) stops the characters too.
    Time::timeScale(0);
    time = a->state()->GetCurrent(0)->trackTime();
    h.Frames(5);
    EXPECT_FLOAT_EQ(a->state()->GetCurrent(0)->trackTime(), time);
    // The time scale is set through a static call, so it is put back rather than left stopped for
    // whatever runs next.
    Time::timeScale(1);
}

TEST_F(SkeletonAnimationRun, TheRendererCoversThePosedParts) {
    SkeletonAnimation* a = Spawn("Animations/dino_3", "dengdai");
    ASSERT_TRUE(a);
    // Moved away from the origin so that bounds which ignored the transform would fail; the limits
    // below are written as offsets from (5, 2).
    a->entity().transform().localPosition({5, 2, 0});
    h.Frame();
    Bounds b = a->entity().GetComponent<SkeletonRenderer>()->bounds();
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.min.y, 2 - 0.5f, 0.1f);  // feet on the ground line
    EXPECT_GT(b.max.y, 2 + 0.6f);          // a long neck reaches high
    EXPECT_LT(b.min.x, 5 - 0.4f);          // the tail behind
    EXPECT_GT(b.max.x, 5 + 0.2f);
}

TEST_F(SkeletonAnimationRun, EventsCallHandlersByNameWithTheirText) {
    SkeletonAnimation* a = Spawn("Animations/dino_0", "dengdai");
    ASSERT_TRUE(a);
    Value v;
    ASSERT_TRUE(ParseJson(R"({ "bones": [ { "name": "root" } ],
        "animations": { "hello": { "duration": 0.5, "events": [
            [0.1, "AE_PlayAudio", "m_aha_1"], [0.2, "AE_Wave"], [0.3, "AE_Nobody"] ] } } })", v));
    // The new rig has no "dengdai", so the old name is cleared before the skeleton is replaced.
    a->animationName.clear();
    ASSERT_TRUE(a->Initialize(SkeletonData::FromValue(v, "events")));
    a->SetAnimation(0, "hello", true);
    // With cycles of 0.5 s this stops 0.25 s into the third one. The keys at 0.1 and 0.2 have
    // passed three times and the one at 0.3 twice, yet the missing handler is to be logged once.
    h.Seconds(1.25);  // into the third cycle, past its 0.2 s key
    auto* probe = a->entity().GetComponent<AudioProbe>();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"m_aha_1", "wave", "m_aha_1", "wave", "m_aha_1", "wave"}));
    EXPECT_EQ(h.CountLog(LogLevel::Warning), 1);  // the unhandled one, once
    EXPECT_TRUE(h.LogContains("AE_Nobody"));
}

TEST_F(SkeletonAnimationRun, APropFollowsTheBoneItHangsOn) {
    auto roots = h.Spawn(R"({"entities": [
        {"id": 1, "name": "rater", "transform": {"position": [2, 1, 0], "rotation": [0, 0, 90]},
         "components": [{"type": "SkeletonAnimation", "skeletonData": "Animations/dino_1", "animationName": "xipaizi"}]},
        {"id": 2, "name": "sign", "components": [{"type": "FollowBone", "skeleton": {"ref": 1}, "bone": "arm"}]},
        {"id": 3, "name": "hat", "components": [{"type": "FollowBone", "skeleton": {"ref": 1}, "bone": "hat"}]}]})");
    ASSERT_EQ(roots.size(), 3u);
    // Gives the rig time to raise the arm, so that the prop has to follow a moved bone and not
    // just the setup pose.
    h.Seconds(0.7);
    auto* a = roots[0]->GetComponent<SkeletonAnimation>();
    const Bone& arm = *a->skeleton()->FindBone("arm");
    // A bone's world position is in the skeleton's own space; the entity's transform, here moved
    // and turned by 90 degrees, takes it on to the scene.
    Vec3 expected = roots[0]->transform().TransformPoint({arm.world.tx, arm.world.ty, 0});
    Vec3 at = roots[1]->transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-4);
    EXPECT_NEAR(at.y, expected.y, 1e-4);
    // Turned with the character (90) and the raised arm.
    EXPECT_NEAR(std::fabs(DeltaAngle(roots[1]->transform().eulerAngles().z, 90 + arm.worldRotation())), 0, 0.01);
    EXPECT_GT(arm.worldRotation(), 60);
    // The rig has no "hat" bone, so Place reports failure and the log names the bone.
    EXPECT_FALSE(roots[2]->GetComponent<FollowBone>()->Place());
    EXPECT_TRUE(h.LogContains("no bone \"hat\""));
}

// A two-bone arm: "swing" turns the shoulder, "away" carries the whole rig 50 units off.
constexpr const char* kReach = R"({ "mix": 0,
  "bones": [ { "name": "root" }, { "name": "shoulder", "parent": "root", "rotation": 30 },
             { "name": "hand", "parent": "shoulder", "position": [1, 0] } ],
  "slots": [ { "name": "mitt", "bone": "hand", "attachment": "open",
               "attachments": { "open": { "sprite": "dinos/dino0_arm" } } } ],
  "animations": {
    "swing": { "bones": { "shoulder": { "rotate": [[0, 0], [1, 90]] } } },
    "hold":  { "duration": 1 },
    "away":  { "bones": { "root": { "translate": [[0, 0, 0], [0.5, 50, 0]] } } } } })";

// Switches the animation of its entity in its own Update, which runs after the animation's.
class LateSwitch : public Component {
public:
    // Name of the animation to switch to; empty means nothing to do. It is cleared after use,
    // because setting it again in each Update would restart the animation every frame.
    std::string next;
    void Update() override {
        if (next.empty()) return;
        GetComponent<SkeletonAnimation>()->SetAnimation(0, next, true);
        next.clear();
    }
};

// Each frame's pose is applied once, yet an animation set by a later Update still shows (and
// is measured) that frame; the renderer's box follows every pose, not the transform only.
TEST_F(SkeletonAnimationRun, LaterSwitchesShowAtOnceAndTheBoxFollowsThePose) {
    // The visibility checks need a camera. This one sees 3 units above and below the origin, so a
    // rig 50 units away is well out of its view.
    Entity* cam = Entity::Create("cam");
    cam->transform().position({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 3;
    Entity* e = Entity::Create("arm");
    auto* a = e->AddComponent<SkeletonAnimation>();
    Value v;
    ASSERT_TRUE(ParseJson(kReach, v));
    ASSERT_TRUE(a->Initialize(SkeletonData::FromValue(v, "reach")));
    a->SetAnimation(0, "swing", true);
    auto* sw = e->AddComponent<LateSwitch>();
    // The test adds no renderer itself; the animation component brings one along.
    auto* r = e->GetComponent<SkeletonRenderer>();
    h.Seconds(0.5);
    const Bone& shoulder = *a->skeleton()->FindBone("shoulder");
    // Half way through "swing" the shoulder stands near 30 + 45 = 75 degrees, so 60 leaves room
    // for frame timing.
    EXPECT_GT(shoulder.local.rotation, 60);
    // A copy, not a reference: the box changes with the next pose and is compared with this one.
    const Bounds swung = r->worldBounds();
    EXPECT_TRUE(r->isVisible());

    sw->next = "hold";
    h.Frame();
    EXPECT_NEAR(shoulder.local.rotation, 30, 1e-4);  // the setup pose of "hold", this frame
    EXPECT_NE(r->worldBounds().max.y, swung.max.y);
    // The entity stays at the origin, unturned and unscaled, so its local and world boxes agree. A
    // box left over from the previous pose would not.
    EXPECT_EQ(r->worldBounds().max.y, r->bounds().max.y);

    sw->next = "away";
    // 0.4 s of the 0.5 s move carries the root about 40 units, beyond the 30 tested. A wait past
    // 0.5 s would start the loop again from the origin.
    h.Seconds(0.4);
    EXPECT_FALSE(r->isVisible());  // carried off by the pose alone
    EXPECT_GT(r->worldBounds().min.x, 30);
    sw->next = "hold";
    h.Frame();
    EXPECT_TRUE(r->isVisible());
}

TEST_F(SkeletonAnimationRun, AMissingRigIsReportedAndNothingPlays) {
    // The component itself is still created when its rig cannot be found; what it lacks is a
    // state. Code that uses state() has to allow for null, while SetAnimation and CurrentName can
    // still be called.
    SkeletonAnimation* a = Spawn("Animations/dino_99", "dengdai");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->state(), nullptr);
    EXPECT_EQ(a->SetAnimation(0, "dengdai", true), nullptr);
    EXPECT_EQ(a->CurrentName(), "");
    // Updating without a skeleton has to get through several frames, not just the failed load.
    h.Frames(3);
    EXPECT_TRUE(h.LogContains("dino_99"));
}

}  // namespace
}  // namespace sr::test
