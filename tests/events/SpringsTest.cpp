// The spring bridge, the spring pad and its cloud, the bubble lift and the loop, each from its
// template on a road with the real bus driven by a finger: each takes the bus, sets it down on
// its wheels and gives it back to the child.
#include <algorithm>
#include <cmath>

#include "EventRoad.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/App.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/sky/CloudSpreadOut.h"
#include "game/events/springs/BlistersUp.h"
#include "game/events/springs/RingBridge.h"
#include "game/events/springs/SpringBridge.h"
#include "game/events/springs/SpringUp.h"

namespace sr::test {
namespace {

using CS = Bus::ControlState;

class Springs : public EventRoad {
protected:
    float Tilt() const { return std::abs(DeltaAngle(0, bus().transform().eulerAngles().z)); }
    // Holds right until the bus passes x; records the lowest and the highest it went, and
    // whether the player ever lost it.
    struct Run {
        float lowest = 1e9f, highest = -1e9f;
        bool taken = false;
    };
    Run DriveTo(float x, double seconds) {
        Run run;
        HoldRight(seconds, [&] {
            run.lowest = std::min(run.lowest, Y());
            run.highest = std::max(run.highest, Y());
            run.taken = run.taken || Control() != CS::PlayerControl;
            return X() > x;
        });
        return run;
    }
};

// --- spring bridge ---

struct BridgeCase {
    int bus;
    bool boosted;  // a boost pad before the board: fast enough to be thrown
};

class SpringBridgeEveryBus : public Springs, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(SpringBridgeEveryBus, CarriesTheBusOverTheGapAndHandsItBack) {
    const BridgeCase c = GetParam();
    gaps = {{30, 38}};
    Place("Prefabs/Road/spring_bridge", 30);
    if (c.boosted) Place("Prefabs/Road/boost", 24, "", R"({"AddVectory._AddForce": 900})");
    ASSERT_NO_FATAL_FAILURE(Start(c.bus, 10));
    Run run = DriveTo(75, 20);
    h->Seconds(2.5);
    EXPECT_GT(X(), 60) << "across the gap";
    EXPECT_GT(run.lowest, 0.3f) << "never in the gap";
    EXPECT_EQ(run.taken, c.boosted) << "thrown only when fast";
    if (c.boosted) {
        EXPECT_GT(run.highest, 4) << "thrown up";
        EXPECT_GE(Heard("spring_release"), 1);
    }
    EXPECT_EQ(Control(), CS::PlayerControl);
    EXPECT_LT(Tilt(), 20) << "on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Springs, SpringBridgeEveryBus,
                         ::testing::Values(BridgeCase{0, false}, BridgeCase{3, false}, BridgeCase{0, true},
                                           BridgeCase{1, true}, BridgeCase{3, true}, BridgeCase{4, true}));

// The board's height above its base, as the bridge reads it, and the squeezes that sound.
TEST_F(Springs, TheSpringSoundsOncePerSqueezeAndOnlyAfterOpeningAgain) {
    gaps = {{30, 38}};
    Place("Prefabs/Road/spring_bridge", 30, "Spring");
    ASSERT_NO_FATAL_FAILURE(Start(0, 10));
    auto* spring = Scene::Get().Find("Spring")->GetComponent<SpringBridge>();
    ASSERT_NE(spring, nullptr);
    spring->enabled(false);  // laid out here, one height at a time
    spring->_Bridge->GetComponent<Rigidbody2D>()->simulated(false);
    const float base = spring->_DiBu->transform().position().y;
    struct Step {
        float gap;
        int heard;  // "spring_hit" so far
    } steps[] = {{2.5f, 0}, {1.4f, 1}, {1.9f, 1}, {1.4f, 1}, {1.8f, 1}, {2.1f, 1}, {1.45f, 2}, {1.2f, 2}};
    const int before = Heard("spring_hit");
    for (const Step& s : steps) {
        Vec3 p = spring->_Bridge->transform().position();
        spring->_Bridge->transform().position({p.x, base + s.gap, p.z});
        spring->SpringEvent();
        h->Seconds(0.6);  // the clip has ended: a new play is heard as one
        EXPECT_EQ(Heard("spring_hit") - before, s.heard) << "at a gap of " << s.gap;
        EXPECT_NEAR(spring->m_Dis, s.gap, 1e-4);
    }
    // The coils share the gap: the top one sits just under the board, leaning by the angle.
    const float s = steps[7].gap / float(spring->_Lefts.size());
    Transform& top = spring->_Lefts.back()->transform();
    EXPECT_NEAR(top.localPosition().y, s * float(spring->_Lefts.size() - 1) - s / 2, 1e-4);
    EXPECT_NEAR(std::abs(DeltaAngle(0, top.localEulerAngles().z)), spring->Angle / spring->H * steps[7].gap, 1e-3);
}

// --- loop ---

class LoopEveryBus : public Springs, public ::testing::WithParamInterface<int> {};

TEST_P(LoopEveryBus, DrivesTheBusRoundAndOut) {
    Place("Prefabs/Road/loop", 40);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam(), 20));
    Run run = DriveTo(70, 30);
    h->Seconds(1);
    EXPECT_GT(X(), 60) << "out of the loop";
    EXPECT_GT(run.highest, 6) << "round the top";
    EXPECT_TRUE(run.taken);
    EXPECT_EQ(Control(), CS::PlayerControl);
    EXPECT_LT(Tilt(), 20);
}

INSTANTIATE_TEST_SUITE_P(Springs, LoopEveryBus, ::testing::Range(0, 6));

TEST_F(Springs, ABusBackingIntoTheLoopOrCreepingInGetsControlBackAndDrivesOn) {
    Place("Prefabs/Road/loop", 40);
    ASSERT_NO_FATAL_FAILURE(Start(2, 62));
    // Back into it from the right: the first touch brakes, the second reverses.
    Press(-kRight);
    h->Seconds(0.3);
    Lift();
    h->Seconds(0.3);
    Press(-kRight);
    bool taken = false;
    for (int i = 0; i < 50 * 6 && X() > 30; ++i) {
        h->Frame();
        taken = taken || Control() != CS::PlayerControl;
    }
    Lift();
    h->Seconds(10);
    EXPECT_TRUE(taken);
    EXPECT_EQ(Control(), CS::PlayerControl);
    // Wherever it came to rest, holding right takes it on past the loop.
    DriveTo(70, 40);
    EXPECT_GT(X(), 70);
    EXPECT_EQ(Control(), CS::PlayerControl);
    EXPECT_LT(Tilt(), 20);
}

TEST_F(Springs, ABusCreepingIntoTheLoopIsDrivenRoundOrHandedBack) {
    Place("Prefabs/Road/loop", 40);
    ASSERT_NO_FATAL_FAILURE(Start(3, 38));
    // A nudge, then nothing: it rolls into the entry slowly.
    HoldRight(0.4);
    h->Seconds(12);
    EXPECT_EQ(Control(), CS::PlayerControl);
    DriveTo(70, 40);
    EXPECT_GT(X(), 60);
    EXPECT_LT(Tilt(), 20);
}

TEST_F(Springs, LeavingTheSceneMidLoopLeavesNothingBehind) {
    Place("Prefabs/Road/loop", 40);
    ASSERT_NO_FATAL_FAILURE(Start(0, 20));
    HoldRight(20, [&] { return Y() > 6; });
    ASSERT_EQ(State(), Bus::BusState::RingBridge) << "in the loop";
    const int errors = h->CountLog(LogLevel::Error);
    h->LoadScene(R"({ "entities": [{"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}] })");
    h->Seconds(3);
    EXPECT_EQ(h->CountLog(LogLevel::Error), errors);
    EXPECT_EQ(Mgr_Exp::SceneBus(), nullptr);
}

// --- spring pad, bubble lift: each up onto a cloud platform that gives the bus back ---

struct LiftCase {
    const char* lift;
    float cloudY;
};

class LiftToCloud : public Springs, public ::testing::WithParamInterface<std::tuple<LiftCase, int>> {};

TEST_P(LiftToCloud, UpThroughTheCloudOntoItAndDownAgainOnItsWheels) {
    const auto [c, busId] = GetParam();
    Place(c.lift, 30);
    Add(R"({"template": "Prefabs/Sky/cloud_platform", "at": {"x": 28, "y": )" + std::to_string(c.cloudY) + "}}");
    ASSERT_NO_FATAL_FAILURE(Start(busId, 22));
    Run run = DriveTo(50, 30);
    h->Seconds(2);
    EXPECT_TRUE(run.taken);
    EXPECT_GT(run.highest, c.cloudY) << "up on the cloud";
    EXPECT_GT(X(), 50) << "over the cloud and down again";
    EXPECT_LT(Y(), 2) << "back on the road";
    EXPECT_EQ(Control(), CS::PlayerControl);
    EXPECT_LT(Tilt(), 20);
    for (const Ref<Entity>& w : bus()._Wheels) EXPECT_FLOAT_EQ(w->GetComponent<Rigidbody2D>()->gravityScale(), 3);
}

INSTANTIATE_TEST_SUITE_P(Springs, LiftToCloud,
                         ::testing::Combine(::testing::Values(LiftCase{"Prefabs/Road/spring_up", 7},
                                                              LiftCase{"Prefabs/Road/bubble_lift", 7}),
                                            ::testing::Values(0, 3, 4)));

TEST_F(Springs, ABusFallingThroughAPassableCloudFromAboveLeavesItPassable) {
    Add(R"({"template": "Prefabs/Sky/cloud_platform", "name": "Cloud", "at": {"x": 28, "y": 7}})");
    ASSERT_NO_FATAL_FAILURE(Start(1, 20));
    auto* cloud = Scene::Get().Find("Cloud")->GetComponent<CloudSpreadOut>();
    ASSERT_NE(cloud, nullptr);
    // Dropped from above the cloud's middle, clear of its sinking end.
    bus().transform().position({31, 12, 0});
    h->Seconds(3);
    EXPECT_LT(Y(), 2) << "through the cloud to the road";
    EXPECT_TRUE(cloud->_CloudLandCo->isTrigger);
    EXPECT_FALSE(cloud->m_Across);
    EXPECT_TRUE(cloud->m_Open);
    EXPECT_EQ(Control(), CS::PlayerControl);
}

// --- one mechanism reached while another holds the bus ---

// Two mechanisms where the second takes the bus while the first still holds it: a bubble column
// rising out of a spring pad, a bubble column at the loop's entry, a spring pad at the loop's
// entry (each lift with its cloud above). Whichever lets go last, the child gets the bus back
// upright, with its weight, on the road past them.
struct Overlap {
    const char* name;
    std::vector<std::pair<const char*, float>> placed;  // template, x
    float cloudX;  // the cloud platform 7 up at x
    std::vector<const char*> heard;  // each mechanism's own sound: both took the bus
};

void PrintTo(const Overlap& c, std::ostream* os) { *os << c.name; }

class MechanismsOverlapping : public Springs, public ::testing::WithParamInterface<Overlap> {};

TEST_P(MechanismsOverlapping, TheLastToLetGoGivesTheBusBackWithItsWeight) {
    const Overlap c = GetParam();
    for (const auto& [t, x] : c.placed) Place(t, x);
    Add(R"({"template": "Prefabs/Sky/cloud_platform", "at": {"x": )" + std::to_string(c.cloudX) + R"(, "y": 7}})");
    ASSERT_NO_FATAL_FAILURE(Start(2, 22));
    Run run = DriveTo(80, 40);
    h->Seconds(3);
    EXPECT_TRUE(run.taken);
    EXPECT_LT(run.highest, 40) << "flew off";
    EXPECT_GT(X(), 80) << "drove on past them";
    EXPECT_LT(Y(), 2) << "on the road";
    EXPECT_EQ(Control(), CS::PlayerControl);
    EXPECT_LT(Tilt(), 20);
    for (const Ref<Entity>& w : bus()._Wheels) EXPECT_FLOAT_EQ(w->GetComponent<Rigidbody2D>()->gravityScale(), 3);
    EXPECT_FLOAT_EQ(bus().body()->gravityScale(), 3) << "the body's own weight";
    const std::vector<std::string> sounds = EngineHarness::TraceEvents("sound");
    for (const char* clip : c.heard)
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                                [&](const std::string& l) { return l.find(std::string("\"") + clip + "\"") != std::string::npos; }))
            << clip;
}

INSTANTIATE_TEST_SUITE_P(Springs, MechanismsOverlapping,
                         ::testing::Values(Overlap{"BubblesOutOfAPad", {{"Prefabs/Road/spring_up", 30}, {"Prefabs/Road/bubble_lift", 30}}, 28,
                                                   {"spring_release", "soft_falling_down"}},
                                           Overlap{"BubblesAtTheLoop", {{"Prefabs/Road/loop", 30}, {"Prefabs/Road/bubble_lift", 32}}, 30,
                                                   {"big_circle", "soft_falling_down"}},
                                           Overlap{"PadAtTheLoop", {{"Prefabs/Road/loop", 30}, {"Prefabs/Road/spring_up", 32}}, 30,
                                                   {"big_circle", "spring_release"}}),
                         [](const auto& i) { return std::string(i.param.name); });

// --- without the expedition's bus ---

// Wheels and a body that carry the bus's tags but belong to no bus, in a scene with no
// expedition: every mechanism sees them arrive and none has a bus to take.
class NoBus : public GameTest {};

TEST_F(NoBus, EveryMechanismMetByTaggedWheelsWithoutABusDoesNothingAndLogsNoError) {
    Boot(EngineHarness::PhysicsPaced());
    std::string doc = R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 4, -20]}, "components": [{"type": "Camera"}]},
  {"id": 2, "name": "Ground", "tag": "Land", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider2D", "size": [400, 1]}]})";
    const char* mechanisms[] = {"Prefabs/Road/spring_up", "Prefabs/Road/bubble_lift", "Prefabs/Road/loop",
                                "Prefabs/Sky/cloud_platform", "Prefabs/Sky/big_star", "Prefabs/Sky/sky_change"};
    for (int i = 0; i < 6; ++i) {
        const std::string x = std::to_string(i * 30);
        doc += R"(,
  {"template": ")" + std::string(mechanisms[i]) + R"(", "at": {"x": )" + x + R"(}},
  {"id": )" + std::to_string(100 + i) + R"(, "name": "Cart)" + std::to_string(i) + R"(", "tag": "Bus", "transform": {"position": [)" + x + R"(, 1.2, 0]},
   "components": [{"type": "Rigidbody2D", "mass": 30, "gravityScale": 3}, {"type": "BoxCollider2D", "size": [2.4, 0.6]}]},
  {"id": )" + std::to_string(200 + i) + R"(, "name": "Back", "tag": "LeftWheel", "transform": {"position": [)" +
               std::to_string(i * 30 - 0.8) + R"(, 0.4, 0]}, "components": [{"type": "Rigidbody2D", "mass": 5, "gravityScale": 3}, {"type": "CircleCollider2D", "radius": 0.3}]},
  {"id": )" + std::to_string(300 + i) + R"(, "name": "Front", "tag": "RightWheel", "transform": {"position": [)" +
               std::to_string(i * 30 + 0.8) + R"(, 0.4, 0]}, "components": [{"type": "Rigidbody2D", "mass": 5, "gravityScale": 3}, {"type": "CircleCollider2D", "radius": 0.3}]})";
    }
    h->LoadScene(doc + "\n] }");
    h->Seconds(4);
    EXPECT_EQ(h->CountLog(LogLevel::Error), 0);
    EXPECT_EQ(Mgr_Exp::SceneBus(), nullptr);
    // The pad sprang anyway, and nothing was thrown.
    EXPECT_GE(Heard("spring_release"), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(Scene::Get().Find("Cart" + std::to_string(i))->transform().position().y, 3) << mechanisms[i];
}

}  // namespace
}  // namespace sr::test
