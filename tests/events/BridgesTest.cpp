// The drawbridge, the crumbling stone bridge, the stones and the scenery that answers the bus,
// each from its template on a road with the real bus driven by a finger.
#include <cmath>

#include "driving_bus/BusFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UIEventListener.h"
#include "game/events/bridges/GravelBridge.h"
#include "game/events/bridges/LightHouse.h"
#include "game/events/bridges/RotateBridge.h"
#include "game/events/bridges/StoneSwith.h"
#include "game/events/bridges/VoiceControlLamp.h"
#include "game/events/bridges/WindmillRota.h"

namespace sr::test {
namespace {

// A flat road with a channel 3 deep between x = 20 and x = 28 (the drawbridge's gap), a ditch
// 1 deep from x = 50 to x = 58 (under the stone bridge) and a small hole at x = 80.
std::string Seaside() {
    // The channel walls drop 3 within 0.4, nearly sheer, so a bus needs the bridge there. The
    // ditch falls 1 over 3 on each side, a slope the bus is expected to climb out of, and the hole
    // is 0.5 deep.
    return R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "UIEventCamera"}, {"type": "CameraFollow"}]},
  {"id": 2, "name": "Road", "tag": "Land", "components": [{"type": "Road", "_Points": [
    [-30, 0], [20, 0], [20.4, -3], [27.6, -3], [28, 0], [50, 0], [53, -1], [55, -1], [58, 0],
    [78.5, 0], [79.3, -0.5], [80.7, -0.5], [81.5, 0], [160, 0]]}]}
] })";
}

// Common ground for the bus tests: StartAt builds the road and the bus, Place then adds a piece of
// scenery to that running scene, and DriveTo moves the bus by touch alone. The order matters,
// since the later steps work on the scene and harness that StartAt made.
class Seafront : public BusScene {
protected:
    void StartAt(int busId, float x = 0) { Start(busId, 0, x, EngineHarness::PhysicsPaced(), 2, Seaside()); }
    template <class T>
    T* Place(const std::string& name, Vec3 at) {
        // A missing template is recorded as a failure and yields null, as does a root entity
        // without a T, so callers that go on to use the result assert on it first.
        Entity* e = FromTemplate(name, at);
        EXPECT_NE(e, nullptr) << name;
        return e ? e->GetComponent<T>() : nullptr;
    }
    // Holds right (the finger kept ahead of the bus) until the bus passes x or time runs out;
    // `each` runs every frame. Returns the lowest the bus went.
    template <class F>
    float DriveTo(float x, double seconds, F each) {
        // Starts above any real height, so the first frame replaces it; if the bus is already past
        // x, the loop never runs and this value is returned.
        float lowest = 1e9f;
        Vec2 at = BesideBus(250);
        Press(at);
        // Seconds become frames at 50 a second: DriveTo(40, 20) gives up after 1000 frames.
        // Running out of time is not an error here, so callers check X() themselves.
        for (int i = 0; i < int(seconds * 50) && X() < x; ++i) {
            h->Frame();
            each();
            lowest = std::min(lowest, bus->transform().position().y);
            // A touch stays at its screen point while the bus moves, so every 25 frames, half a
            // second, the finger is lifted and set down again at a point measured from the bus's
            // present place.
            if (i % 25 == 24) {
                Lift(at);
                at = BesideBus(250);
                Press(at);
            }
        }
        // The extra frame lets the game see the release before the caller looks at any state.
        Lift(at);
        h->Frame();
        return lowest;
    }
    float DriveTo(float x, double seconds) {
        return DriveTo(x, seconds, [] {});
    }
};

// Taken as a difference from 0 and not read raw, so that its magnitude tells how far the leaf is
// from lying flat.
float LeafAngle(const Ref<Entity>& leaf) { return DeltaAngle(0, leaf->transform().localEulerAngles().z); }

// --- drawbridge ---

class DrawbridgeEveryBus : public Seafront, public ::testing::WithParamInterface<int> {};

TEST_P(DrawbridgeEveryBus, LeavesComeDownUnderTheFrontWheelAndRiseBehindTheBus) {
    StartAt(GetParam());
    auto* bridge = Place<RotateBridge>("Road/drawbridge", {20, 0, 0});
    ASSERT_NE(bridge, nullptr);
    h->Frame();
    EXPECT_FLOAT_EQ(LeafAngle(bridge->_LeftBridge), bridge->_MaxAngle);
    EXPECT_FALSE(bridge->_LeftBridgeTri->enabled());
    // Keeps the smallest tilt seen on any frame. The leaves are raised again by the end of the
    // test, so the flat moment has to be caught during the drive.
    float flattest = 90;
    float lowest = DriveTo(40, 20, [&] {
        flattest = std::min(flattest, std::abs(LeafAngle(bridge->_LeftBridge)));
        // Both leaves always share one angle.
        EXPECT_NEAR(LeafAngle(bridge->_LeftBridge), LeafAngle(bridge->_RightBridge), 1e-3);
    });
    EXPECT_GT(X(), 40) << "across the channel";
    // The channel floor is at -3, so a bus that fell in would pull the recorded minimum well below
    // this.
    EXPECT_GT(lowest, 0.3f) << "never in the channel";
    EXPECT_LT(flattest, 0.01f) << "flat once the wheel is " << bridge->_BridgeHight << " on";
    EXPECT_EQ(Heard("rotate_up"), 1);
    // The leaves need time to swing back up, so the final angles are read a second after the drive
    // ends.
    h->Seconds(1);
    EXPECT_EQ(Heard("rotate_down"), 1) << "raised behind the bus";
    EXPECT_NEAR(LeafAngle(bridge->_LeftBridge), bridge->_MaxAngle, 0.01);
    EXPECT_NEAR(LeafAngle(bridge->_RightBridge), bridge->_MaxAngle, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Bridges, DrawbridgeEveryBus, ::testing::Values(0, 3, 4));

TEST_F(Seafront, ABusBackingOffAHalfLoweredDrawbridgeRaisesItAndGetsAwayBackwards) {
    StartAt(1);
    auto* bridge = Place<RotateBridge>("Road/drawbridge", {20, 0, 0});
    h->Frame();
    // The bus's own position is still short of the hinge at 20, but its front wheel reaches
    // further, far enough to begin lowering the leaf without carrying the bus across.
    DriveTo(19.9f, 10);  // the front wheel is on the left leaf
    float half = LeafAngle(bridge->_LeftBridge);
    EXPECT_LT(half, bridge->_MaxAngle);
    // Two touches to go back on land: the first brakes, the second reverses.
    Hold(-250, 0.3);
    // A pause between the touches, so that the second press begins as a new touch after the
    // braking one.
    h->Seconds(0.5);
    Vec2 at = BesideBus(-250);
    Press(at);
    // At most 600 frames, 12 s. The finger is not set down anew as in DriveTo; one touch has to
    // last the whole way back.
    for (int i = 0; i < 12 * 50 && X() > -2; ++i) h->Frame();
    Lift(at);
    h->Seconds(1);
    EXPECT_LT(X(), -2) << "backed away, not caught on the leaf";
    EXPECT_EQ(Heard("rotate_down"), 1);
    EXPECT_NEAR(LeafAngle(bridge->_LeftBridge), bridge->_MaxAngle, 0.01);
    EXPECT_EQ(bus->_ControlState(), Bus::ControlState::PlayerControl);
    // And across after all.
    DriveTo(40, 20);
    EXPECT_GT(X(), 40);
}

// --- crumbling stone bridge ---

TEST_F(Seafront, StonesCrumbleBehindTheBusOnceAndEveryOtherOneCracks) {
    // Starts beyond the channel, which ends at 28, so no drawbridge is needed to reach the stones.
    StartAt(2, 40);
    auto* bridge = Place<GravelBridge>("Road/gravel_bridge", {50, 0, 0});
    ASSERT_NE(bridge, nullptr);
    bridge->_Gravels.resize(5);  // five stones fall; the other three stay
    // Taken after the resize, so this is the fifth stone, the last one due to fall. The Ref turns
    // false once its entity is destroyed.
    Ref<Entity> last = bridge->_Gravels.back();
    DriveTo(70, 15);
    EXPECT_GT(X(), 70);
    h->Seconds(3);
    EXPECT_EQ(Heard("rock_crack"), 3) << "first, third and fifth";
    EXPECT_FALSE(last) << "a fallen stone is gone 2 s later";
    // Back over the trigger and forwards again: nothing more falls.
    bus->transform().position({45, 1.2f, 0});
    h->Seconds(1);
    DriveTo(70, 15);
    h->Seconds(2);
    // Heard counts from the start of the scene, so an unchanged 3 means that the second crossing
    // cracked nothing.
    EXPECT_EQ(Heard("rock_crack"), 3);
}

TEST_F(Seafront, ABusThatStopsOnTheCrumblingBridgeDropsIntoTheDitchAndDrivesOut) {
    StartAt(0, 49);
    Place<GravelBridge>("Road/gravel_bridge", {50, 0, 0});
    // A short push onto the bridge, then the child lets go: the stones go from under the bus.
    Hold(250, 0.6);
    h->Seconds(4);
    EXPECT_GT(X(), 50);
    EXPECT_LT(X(), 58);
    EXPECT_LT(bus->transform().position().y, 0.6f) << "down in the ditch";
    DriveTo(70, 20);
    EXPECT_GT(X(), 70) << "and up the other side";
}

// --- stones ---

TEST_F(Seafront, TheBusAlwaysGetsPastTheStoneWhetherOrNotItBreaks) {
    // Ten seeds cover all six bus ids, since seed % 6 runs 1 to 5, then 0, then 1 to 4. Each seed
    // starts its own scene, which the per-seed sound check below depends on.
    int broken = 0, whole = 0;
    for (int seed = 1; seed <= 10; ++seed) {
        StartAt(seed % 6, 70);
        // Seeded after the scene is built and before the stone is placed, so random draws made
        // while starting cannot shift the stone's outcome.
        Random::Seed(uint64_t(seed));
        auto* stone = Place<StoneSwith>("Road/stone_switch", {80, 0, 0});
        ASSERT_NE(stone, nullptr);
        Ref<Entity> rock = stone->_Stones;
        DriveTo(90, 12);
        EXPECT_GT(X(), 90) << "seed " << seed;
        // A broken stone is switched off and not destroyed, so the rock can still be asked for its
        // state.
        bool broke = !rock->activeSelf();
        (broke ? broken : whole)++;
        EXPECT_EQ(Heard("rock_crack") > 0, broke) << "seed " << seed;
        EXPECT_EQ(stone->m_Collider2D->enabled(), !broke) << "seed " << seed;
        if (broke) {
            EXPECT_TRUE(stone->_Gan->isTrigger);
        }
    }
    // A coin toss at the front wheel: both happen.
    EXPECT_GT(broken, 0);
    EXPECT_GT(whole, 0);
}

TEST_F(Seafront, AStoneHitWhileReversingNeverBreaks) {
    // Just right of the hole, which ends at 81.5, so reversing brings the bus onto the stone at 80
    // from behind.
    StartAt(3, 82.5f);
    auto* stone = Place<StoneSwith>("Road/stone_switch", {80, 0, 0});
    // Four passes make luck an unlikely explanation: with an even chance of breaking on each, a
    // stone would survive them all only once in 16 times.
    for (int pass = 0; pass < 4; ++pass) {
        // The short hold only brakes; the longer one after the pause does the reversing.
        Hold(-250, 0.3);
        h->Seconds(0.4);
        Hold(-250, 2);
        h->Seconds(0.5);
        bus->transform().position({82.5f, 1.2f, 0});
        h->Seconds(1);
    }
    EXPECT_TRUE(stone->_Stones->activeSelf());
    EXPECT_EQ(Heard("rock_crack"), 0);
}

TEST_F(Seafront, ABoulderRollsAwayAsTheBusArrives) {
    StartAt(4, 90);
    Entity* boulder = FromTemplate("Road/boulder", {100, 0, 0});
    ASSERT_NE(boulder, nullptr);
    Ref<Entity> rock = boulder->FindChild("Rock");
    DriveTo(110, 10);
    EXPECT_GT(X(), 110);
    // Here the rock's entity is destroyed, unlike the stone above, so the Ref itself turns false.
    EXPECT_FALSE(rock);
}

// --- scenery ---

struct Taps {
    int speed;
    int after;  // speed after one tap
};
class WindmillTaps : public GameTest, public ::testing::WithParamInterface<Taps> {};

TEST_P(WindmillTaps, SpinUpByFiveUpToFiftyFive) {
    Boot(EngineHarness::PhysicsPaced());
    h->LoadScene(R"({ "entities": [{"id": 1, "name": "Main Camera", "tag": "MainCamera",
      "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]}] })");
    Entity* mill = FromTemplate("Road/windmill", {0, -4, 0});
    auto* sails = mill->GetComponentInChildren<WindmillRota>();
    h->Frame();
    // Sets the speed directly, so each row tests one tap from an exact value without waiting for
    // the sails to slow down.
    sails->_RotateSpeed = GetParam().speed;
    sails->OnClick();
    EXPECT_EQ(sails->_RotateSpeed, GetParam().after);
}

// These rows pin the limit: 50 still gains 5 and reaches 55, but 51 stays as it is because 56
// would pass the top.
INSTANTIATE_TEST_SUITE_P(Bridges, WindmillTaps,
                         ::testing::Values(Taps{5, 10}, Taps{50, 55}, Taps{51, 51}, Taps{55, 55}, Taps{4, 9}));

TEST_F(Seafront, ATappedWindmillSpinsFasterThenWindsDownToItsBaseSpeed) {
    StartAt(0);
    Entity* mill = FromTemplate("Road/windmill", {3, -1, 0});
    auto* sails = mill->GetComponentInChildren<WindmillRota>();
    h->Seconds(0.5);
    float before = sails->transform().localEulerAngles().z;
    h->Tap(ScreenOf(sails->transform().position()));
    h->Tap(ScreenOf(sails->transform().position()));
    // Two taps on a base of 5 give 5 + 5 + 5 = 15; the check comes before the speed has time to
    // wind down.
    EXPECT_EQ(sails->_RotateSpeed, 15);
    EXPECT_NE(bus->_BusState(), Bus::BusState::Forword) << "a tap on the windmill does not drive";
    h->Seconds(3);
    EXPECT_EQ(sails->_RotateSpeed, 5) << "odd: down to 5";
    EXPECT_FALSE(sails->m_AddRoate);
    EXPECT_NE(sails->transform().localEulerAngles().z, before);
    // Out of sight the sails stand still.
    Camera::main()->GetComponent<CameraFollow>()->_isFollow = false;
    Camera::main()->entity().transform().position({500, 0, -10});
    // Lets the change of view take effect before the angle is stored, since the check after it
    // asks for exact equality.
    h->Frames(2);
    float hidden = sails->transform().localEulerAngles().z;
    h->Seconds(1);
    EXPECT_EQ(sails->transform().localEulerAngles().z, hidden);
}

TEST_F(Seafront, ALampLightsAsTheBusPassesAndGoesOutOnceOutOfSight) {
    StartAt(0);
    auto* lamp = Place<VoiceControlLamp>("Road/lamp", {10, 0, 0});
    ASSERT_NE(lamp, nullptr);
    Ref<Entity> light = lamp->_Light;
    EXPECT_FALSE(light->activeSelf());
    DriveTo(14, 10);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_EQ(Heard("bridge_light"), 1);
    DriveTo(60, 20);
    h->Seconds(1);
    EXPECT_FALSE(light->activeSelf()) << "went out once the light left the view";
    // Back to the left of the lamp at 10, so that the next drive passes it again from the same
    // side.
    bus->transform().position({4, 1.2f, 0});
    h->Seconds(1.5);
    DriveTo(14, 10);
    EXPECT_EQ(Heard("bridge_light"), 2) << "lights anew on the next pass";
}

TEST_F(Seafront, TheLighthouseShinesWhileTheBusIsNear) {
    StartAt(0);
    auto* house = Place<LightHouse>("Road/lighthouse", {16, 0, 0});
    ASSERT_NE(house, nullptr);
    h->Frame();
    EXPECT_FALSE(house->_Light01->activeSelf());
    // The light is dark from 16 away, lit by the time the bus is about 4 away, and dark again
    // after the drive beyond it.
    DriveTo(12, 10);
    EXPECT_TRUE(house->_Light01->activeSelf());
    EXPECT_TRUE(house->m_OpenLight);
    DriveTo(40, 20);
    EXPECT_FALSE(house->_Light01->activeSelf());
    EXPECT_FALSE(house->m_OpenLight);
}

TEST_F(Seafront, TheSwingingWheelCreaksEachWayOnlyWhileSeen) {
    StartAt(0);
    FromTemplate("Road/iron_wheel", {3, 0, 0});
    h->Seconds(4);
    int one = Heard("iron_wheel_rotate_1"), two = Heard("iron_wheel_rotate_2");
    EXPECT_GE(one, 1);
    EXPECT_GE(two, 1);
    Camera::main()->GetComponent<CameraFollow>()->_isFollow = false;
    Camera::main()->entity().transform().position({500, 0, -10});
    // The same 4 s that gave at least one creak each way in view must now add none, so the sum of
    // both counts is compared.
    h->Seconds(4);
    EXPECT_EQ(Heard("iron_wheel_rotate_1") + Heard("iron_wheel_rotate_2"), one + two);
}

}  // namespace
}  // namespace sr::test
