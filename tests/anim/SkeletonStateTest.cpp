// The skeleton runtime on small hand-made rigs: poses at given times, queues, events,
// attachments, cross-fades and damaged data.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineHarness.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Json.h"

namespace sr::test {
namespace {

// An arm: "shoulder" turned 30 degrees, "hand" 1 unit along it.
constexpr const char* kArm = R"({
  "name": "arm", "mix": 0,
  "bones": [ { "name": "root" },
             { "name": "shoulder", "parent": "root", "rotation": 30 },
             { "name": "hand", "parent": "shoulder", "position": [1, 0], "rotation": 10 } ],
  "slots": [ { "name": "mitt", "bone": "hand", "attachment": "open",
               "attachments": { "open": { "sprite": "dinos/dino0_arm" }, "fist": { "sprite": "dinos/dino0_leg" } } } ],
  "animations": {
    "swing":  { "bones": { "shoulder": { "rotate": [[0, 0], [1, 90]] } } },
    "eased":  { "bones": { "shoulder": { "rotate": [[0, 0, "easeInOut"], [1, 90]] } } },
    "hold":   { "bones": { "shoulder": { "rotate": [[0, 0, "stepped"], [1, 90]] } } },
    "grab":   { "duration": 1, "slots": { "mitt": { "attachment": [[0, null], [0.5, "fist"]] } },
                "events": [[0, "AE_Start"], [0.5, "AE_PlayAudio", "jump"]] },
    "squash": { "bones": { "root": { "scale": [[0, 1, 1], [0.5, 1.5, 0.5]], "translate": [[0, 0, 0], [0.5, 2, 1]] } } },
    "idle":   { "duration": 2 } } })";

// Reads a rig from text. A syntax error fails the test with the parser's message; text that parses
// but holds no usable rig comes back as null, which callers check.
std::shared_ptr<const SkeletonData> Parse(const char* json) {
    Value v;
    std::string err;
    EXPECT_TRUE(ParseJson(json, v, &err)) << err;
    return SkeletonData::FromValue(v, "test");
}

// Gives each test a fresh arm rig. The data is shared and constant, the skeleton holds the current
// pose, and the state holds the tracks and their times, so a test can look at time and pose
// separately.
class SkeletonState : public ::testing::Test {
protected:
    void SetUp() override {
        data = Parse(kArm);
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
    }
    // Update moves the tracks on and Apply writes the result to the skeleton. With Update alone
    // the bones would keep their previous pose.
    void Step(float dt) {
        state->Update(dt);
        state->Apply(*skeleton);
    }
    float HandRotation() { return skeleton->FindBone("hand")->worldRotation(); }
    // Declared first and so destroyed last, after the state and the skeleton.
    EngineHarness h;  // captures the log
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

TEST_F(SkeletonState, WorldPoseFollowsTheKeysThroughTheHierarchy) {
    // Setup pose: hand = 30 + 10 degrees, 1 unit out along a 30 degree shoulder.
    EXPECT_NEAR(HandRotation(), 40, 1e-3);
    state->SetAnimation(0, "swing", false);
    Step(0.5f);
    // Half way through, the key gives 45 degrees on top of the shoulder's 30, and the hand adds
    // its own 10.
    EXPECT_NEAR(HandRotation(), 30 + 45 + 10, 1e-3);
    Vec2 p = skeleton->FindBone("hand")->worldPosition();
    // The hand's position depends on the shoulder's 75 degrees alone; its own 10 degrees turn it
    // on the spot.
    EXPECT_NEAR(p.x, std::cos(75 * kDeg2Rad), 1e-4);
    EXPECT_NEAR(p.y, std::sin(75 * kDeg2Rad), 1e-4);
    Step(2.f);  // a finished animation holds its last pose
    // The last key gives 30 + 90 + 10.
    EXPECT_NEAR(HandRotation(), 130, 1e-3);
}

TEST_F(SkeletonState, CurvesShapeTheMotionBetweenKeys) {
    struct Case {
        const char* animation;
        float at;
        float low, high;  // expected shoulder offset range
    } cases[] = {
        {"swing", 0.25f, 22.49f, 22.51f},
        {"eased", 0.25f, 5.f, 20.f},      // slow start
        {"eased", 0.5f, 44.9f, 45.1f},    // symmetric
        {"eased", 0.75f, 70.f, 85.f},     // slow finish
        {"hold", 0.99f, -0.01f, 0.01f},   // stepped: no motion until the next key
    };
    // Each case sets its animation anew and so starts from time 0. The rig's mix of 0 keeps the
    // previous case's pose from blending in.
    for (const Case& c : cases) {
        state->SetAnimation(0, c.animation, false);
        Step(c.at);
        // Keys are offsets from the setup pose, so the shoulder's own 30 degrees are taken off
        // before comparing. A linear quarter of 90 is 22.5.
        float offset = skeleton->FindBone("shoulder")->local.rotation - 30;
        EXPECT_GE(offset, c.low) << c.animation << " at " << c.at;
        EXPECT_LE(offset, c.high) << c.animation << " at " << c.at;
    }
}

TEST_F(SkeletonState, ScaleAndTranslateAreOffsetsFromTheSetupPose) {
    state->SetAnimation(0, "squash", false);
    // Half way to the key at 0.5 s: the scale is half way from (1, 1) to (1.5, 0.5) and the shift
    // half way to (2, 1).
    Step(0.25f);
    const Bone& root = *skeleton->FindBone("root");
    EXPECT_NEAR(root.local.scale.x, 1.25f, 1e-4);
    EXPECT_NEAR(root.local.scale.y, 0.75f, 1e-4);
    EXPECT_NEAR(root.local.position.x, 1.f, 1e-4);
    // The squash reaches the children: the hand sits 1 unit out along the scaled shoulder.
    Vec2 hand = skeleton->FindBone("hand")->worldPosition();
    // The root's scale acts along the root's axes, after the shoulder has turned the hand's
    // offset. That gives about 1 + 1.08 = 2.08 for x and 0.5 + 0.375 = 0.875 for y.
    EXPECT_NEAR(hand.x, 1.f + 1.25f * std::cos(30 * kDeg2Rad), 1e-4);
    EXPECT_NEAR(hand.y, 0.5f + 0.75f * std::sin(30 * kDeg2Rad), 1e-4);
}

TEST_F(SkeletonState, QueuedAnimationFollowsWhenTheFirstCompletes) {
    // The three notices go into one list, so the test checks their order relative to each other
    // and not just that they came.
    std::vector<std::string> seen;
    EngineHarness::Keep(state->onStart.Connect([&](TrackEntry& e) { seen.push_back("start " + e.name()); }));
    EngineHarness::Keep(state->onComplete.Connect([&](TrackEntry& e) { seen.push_back("complete " + e.name()); }));
    EngineHarness::Keep(state->onEnd.Connect([&](TrackEntry& e) { seen.push_back("end " + e.name()); }));

    state->SetAnimation(0, "swing", false);
    // A delay of 0 means behind the previous entry's end, not at once, so "swing" is still current
    // below.
    auto queued = state->AddAnimation(0, "idle", true, 0);
    ASSERT_TRUE(queued);
    EXPECT_EQ(state->GetCurrent(0)->name(), "swing");
    EXPECT_FLOAT_EQ(state->GetCurrent(0)->duration(), 1.f);
    Step(0.9f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "swing");
    // The time is now 1.1 s on an animation of 1 s, so "idle" starts with the extra 0.1 s already
    // played.
    Step(0.2f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "idle");
    EXPECT_FLOAT_EQ(state->GetCurrent(0)->duration(), 2.f);
    EXPECT_NEAR(state->GetCurrent(0)->trackTime(), 0.1f, 1e-5);  // the overflow carries over
    // The old entry completes and ends before the new one starts.
    EXPECT_EQ(seen, (std::vector<std::string>{"start swing", "complete swing", "end swing", "start idle"}));
    // A looped entry completes every cycle and never ends by itself.
    seen.clear();
    // From 0.1 s the two steps reach 2.1 s and 4.1 s, each crossing one end of the 2 s cycle.
    Step(2.f);
    Step(2.f);
    EXPECT_EQ(seen, (std::vector<std::string>{"complete idle", "complete idle"}));
}

TEST_F(SkeletonState, QueueBehindALoopWaitsForTheEndOfItsCycleOrForTheDelay) {
    state->SetAnimation(0, "idle", true);  // 2 s cycles
    // Already in the second cycle when the next animation is queued, so the wait runs to 4 s and
    // not to the first cycle's end, which has passed.
    Step(2.5f);
    state->AddAnimation(0, "swing", false, 0);
    Step(1.4f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "idle");  // 3.9 s: still in the second cycle
    // 4.1 s: the second cycle is over and the queued entry takes its turn.
    Step(0.2f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "swing");

    state->SetAnimation(0, "idle", true);
    state->AddAnimation(0, "swing", false, 0.5f);  // a delay counts from the start of the one before
    // 0.45 s is just short of the delay and the next step, at 0.55 s, is past it. The loop's cycle
    // of 2 s is not waited for.
    Step(0.45f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "idle");
    Step(0.1f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "swing");
}

TEST_F(SkeletonState, SettingReplacesTheQueue) {
    state->SetAnimation(0, "swing", false);
    state->AddAnimation(0, "idle", true, 0);
    state->SetAnimation(0, "hold", false);
    // Longer than "swing" and "hold", which last 1 s each, so an "idle" left in the queue would
    // have taken over by now.
    Step(1.5f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "hold");
}

TEST_F(SkeletonState, AttachmentsSwitchByKeyAndReturnToSetupWithTheNextAnimation) {
    // A reference to the slot itself, so current() shows each later change without another lookup.
    const Slot& mitt = *skeleton->FindSlot("mitt");
    EXPECT_EQ(mitt.current()->name, "open");
    state->SetAnimation(0, "grab", false);
    // The key at time 0 holds null, which hides the slot; that differs from having no key, where
    // the setup attachment stays.
    Step(0.25f);
    EXPECT_EQ(mitt.current(), nullptr);  // keyed hidden
    // At 0.75 s the key at 0.5 s has passed and its attachment stays on.
    Step(0.5f);
    ASSERT_NE(mitt.current(), nullptr);
    EXPECT_EQ(mitt.current()->name, "fist");
    state->SetAnimation(0, "swing", false);  // keys no attachment
    Step(0.1f);
    EXPECT_EQ(mitt.current()->name, "open");
    // Set by hand, the attachment shows straight away, without a Step.
    EXPECT_TRUE(skeleton->SetAttachment("mitt", "fist"));
    EXPECT_EQ(mitt.current()->name, "fist");
    // An unknown attachment or an unknown slot is refused with false.
    EXPECT_FALSE(skeleton->SetAttachment("mitt", "glove"));
    EXPECT_FALSE(skeleton->SetAttachment("sock", "fist"));
}

TEST_F(SkeletonState, EventsFireOnceEachTimeTheirKeyIsPassed) {
    std::vector<std::string> fired;
    EngineHarness::Keep(state->onEvent.Connect([&](TrackEntry&, const AnimationEvent& e) { fired.push_back(e.name + ":" + e.text); }));
    state->SetAnimation(0, "grab", true);
    // The end at 2.6 s lies 0.1 s past the last key expected, so small rounding errors in the
    // summed steps do not change the count.
    for (int i = 0; i < 26; ++i) Step(0.1f);  // 2.6 s: into the third cycle past its 0.5 s key
    EXPECT_EQ(fired, (std::vector<std::string>{"AE_Start:", "AE_PlayAudio:jump", "AE_Start:", "AE_PlayAudio:jump",
                                               "AE_Start:", "AE_PlayAudio:jump"}));
    fired.clear();
    // Setting the same animation again starts it from the beginning, so its event at time 0 is due
    // once more.
    state->SetAnimation(0, "grab", false);
    Step(3.f);  // one long step still reports each event of a single play once
    // The animation is over by now, and more time must not repeat its events.
    Step(1.f);
    EXPECT_EQ(fired, (std::vector<std::string>{"AE_Start:", "AE_PlayAudio:jump"}));
}

TEST_F(SkeletonState, AListenerMaySwitchAnimationsFromACompletion) {
    // Switches from inside the notice, while the state is still in its update. The name check
    // keeps the completion of "hold" from switching again.
    EngineHarness::Keep(state->onComplete.Connect([&](TrackEntry& e) {
        if (e.name() == "swing") state->SetAnimation(0, "hold", false);
    }));
    state->SetAnimation(0, "swing", false);
    Step(1.2f);
    EXPECT_EQ(state->GetCurrent(0)->name(), "hold");
}

TEST_F(SkeletonState, AListenerStartingAnAnimationMidDeliveryLosesNoNotice) {
    // The nested start is told at once; the rest of the outer update's notices follow in order.
    std::vector<std::string> heard;
    EngineHarness::Keep(state->onStart.Connect([&](TrackEntry& e) { heard.push_back("start:" + e.name()); }));
    EngineHarness::Keep(state->onComplete.Connect([&](TrackEntry& e) { heard.push_back("complete:" + e.name()); }));
    EngineHarness::Keep(state->onEnd.Connect([&](TrackEntry& e) { heard.push_back("end:" + e.name()); }));
    EngineHarness::Keep(state->onEvent.Connect([&](TrackEntry&, const AnimationEvent& ev) {
        heard.push_back(ev.name);
        // Track 1 is empty, so the added animation starts at once, and its start is heard in the
        // middle of the notices for track 0.
        if (ev.name == "AE_Start") state->AddAnimation(1, "idle", true, 0);
    }));
    state->SetAnimation(0, "grab", false);
    state->AddAnimation(0, "swing", false, 0);
    // Drops the "start:grab" sent by SetAnimation, leaving just the notices of the one step below.
    heard.clear();
    // One step passes the keys at 0 and 0.5 s and the end at 1 s, so all the notices belong to a
    // single update.
    Step(1.2f);
    EXPECT_EQ(heard, (std::vector<std::string>{"AE_Start", "start:idle", "AE_PlayAudio", "complete:grab", "end:grab",
                                               "start:swing"}));
    EXPECT_EQ(state->GetCurrent(1)->name(), "idle");
}

TEST_F(SkeletonState, ANewAnimationCrossFadesFromThePoseShown) {
    // Sets the fade for this one pair and direction, in place of the rig's default of 0.
    state->SetMix("swing", "idle", 0.2f);
    state->SetAnimation(0, "swing", false);
    Step(1.f);  // shoulder at 30 + 90
    state->SetAnimation(0, "idle", true);
    // Half way through the 0.2 s fade. The wide limits ask for a blend between 120 and 30 degrees
    // without fixing its exact curve.
    Step(0.1f);
    float mid = skeleton->FindBone("shoulder")->local.rotation;
    EXPECT_GT(mid, 31.f);
    EXPECT_LT(mid, 119.f);
    // 0.25 s in all, past the fade, so just the setup angle kept by "idle" remains.
    Step(0.15f);
    EXPECT_NEAR(skeleton->FindBone("shoulder")->local.rotation, 30.f, 1e-4);
    // An entry's fade can be cut short after it is set.
    state->SetMix("idle", "swing", 0.3f);
    auto swing = state->SetAnimation(0, "swing", false);
    EXPECT_FLOAT_EQ(swing->mixDuration, 0.3f);
    // The entry returned by SetAnimation is live: changing its fade before the next step takes
    // effect. After 0.1 s the shoulder then stands at the full 9 degrees of "swing", with nothing
    // of "idle" blended in.
    swing->mixDuration = 0;
    Step(0.1f);
    EXPECT_NEAR(skeleton->FindBone("shoulder")->local.rotation, 30.f + 9.f, 1e-4);
}

TEST_F(SkeletonState, UnknownAnimationIsRefusedWithAWarning) {
    state->SetAnimation(0, "swing", false);
    // A refused name gives null and leaves the track as it was, so a caller that uses the returned
    // entry has to test it first.
    EXPECT_EQ(state->SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(state->AddAnimation(0, "fly", true, 0), nullptr);
    EXPECT_EQ(state->GetCurrent(0)->name(), "swing");
    EXPECT_TRUE(h.LogContains("no animation \"fly\""));
}

TEST(SkeletonData, DamagedPartsAreReportedAndTheRestLoads) {
    EngineHarness h;
    // Four faults in one rig: a bone with an unknown parent, a slot on that dropped bone, a key
    // with text for a number, and a timeline for a bone that does not exist. Each drops its own
    // part, which the counts below check.
    auto d = Parse(R"({ "bones": [ { "name": "root" }, { "name": "lost", "parent": "nobody" },
                                   { "name": "tail", "parent": "root" } ],
                        "slots": [ { "name": "s", "bone": "lost" }, { "name": "t", "bone": "tail" } ],
                        "animations": { "wag": { "bones": { "tail": { "rotate": [[0, 0], [1, "ten"], [2, 5]] },
                                                             "nose": { "rotate": [[0, 1]] } } } } })");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bones.size(), 2u);
    // Losing the bone "lost" takes the slot "s" with it; "t" stays.
    EXPECT_EQ(d->slots.size(), 1u);
    const Animation* wag = d->FindAnimation("wag");
    ASSERT_TRUE(wag);
    ASSERT_EQ(wag->bones.size(), 1u);
    // Of the three keys just the one at 1 s goes, so the timeline runs straight from the first to
    // the last.
    EXPECT_EQ(wag->bones[0].rotate.size(), 2u);
    // The rig gives no duration, so it comes from the last key, at 2 s.
    EXPECT_FLOAT_EQ(wag->duration, 2.f);
    EXPECT_TRUE(h.LogContains("parent \"nobody\""));
    EXPECT_TRUE(h.LogContains("no bone \"lost\""));
    EXPECT_TRUE(h.LogContains("no such bone"));
    EXPECT_TRUE(h.LogContains("key values must be numbers"));

    // Without any bones there is no rig at all, and the result is null rather than an empty one.
    EXPECT_EQ(Parse(R"({ "bones": [] })"), nullptr);
    EXPECT_EQ(SkeletonData::Load("Animations/no_such_rig"), nullptr);
    // A name that climbs out of its folder with ".." gives null, the same result as a missing rig.
    EXPECT_EQ(SkeletonData::Load("../etc/passwd"), nullptr);
    EXPECT_TRUE(h.LogContains("no_such_rig"));
}

}  // namespace
}  // namespace sr::test
