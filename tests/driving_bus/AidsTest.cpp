// The driving aids along the road and the camera around the bus, with a real bus.
#include <cstdlib>
#include <filesystem>

#include "BuiltAssets.h"
#include "BusFixture.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAlpha.h"
#include "game/driving/AddVectory.h"
#include "game/driving/JiaSu.h"
#include "game/driving/LimitControl.h"
#include "game/driving/WheelsHitAudo.h"

namespace sr::test {
namespace {

using BS = Bus::BusState;

// A trigger area on the road at x, a units wide, carrying `components`.
std::string Area(int id, const std::string& name, float x, float width, const std::string& components,
                 int parent = 0) {
    return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\"" +
           (parent ? ", \"parent\": " + std::to_string(parent) : "") + ", \"transform\": {\"position\": [" +
           std::to_string(x) + ", 0.6, 0]}, \"components\": [{\"type\": \"BoxCollider2D\", \"isTrigger\": true, \"size\": [" +
           std::to_string(width) + ", 1.6]}" + components + "]}";
}

// The pad the levels place: every bus, the heaviest too, comes off it at least 3 units a
// second faster.
class BoostPad : public BusScene, public ::testing::WithParamInterface<int> {};

TEST_P(BoostPad, PushesOnlyWithBothWheelsOnItGoingForwards) {
    Start(GetParam());
    Entity* made = FromTemplate("Road/boost", {12, 0, 0});
    ASSERT_NE(made, nullptr);
    auto* pad = made->GetComponent<AddVectory>();
    h->Frame();
    // Reversing over it: nothing.
    bus->transform().position({17, bus->transform().position().y, 0});
    h->Seconds(1);
    Hold(-200, 1.5);
    EXPECT_EQ(Heard("engine_rev"), 0);
    for (int i = 0; i < 4 * 50 && bus->_BusState() != BS::Brake; ++i) h->Frame();
    // Forwards: one push when both wheels are in, then a rest of 2 s.
    bus->transform().position({6, bus->transform().position().y, 0});
    h->Seconds(1);
    Vec2 at = BesideBus(200);
    Press(at);
    float before = 0, after = 0;
    for (int i = 0; i < 3 * 50 && Heard("engine_rev") == 0; ++i) {
        before = Vx();
        h->Frame();
        after = Vx();
    }
    EXPECT_EQ(Heard("engine_rev"), 1);
    EXPECT_FALSE(pad->m_Collider->enabled());
    h->Frame();
    EXPECT_GE(Vx(), before + 3) << "from " << before << " to " << after;
    h->Seconds(1.8);
    EXPECT_EQ(Heard("engine_rev"), 1) << "rests for 2 s";
    h->Seconds(0.3);
    EXPECT_TRUE(pad->m_Collider->enabled());
    Lift(at);
}

INSTANTIATE_TEST_SUITE_P(EveryBus, BoostPad, ::testing::Range(0, 6));

// Default limits: moving right at 3 is untouched, at 5 damped, and moving left always.
TEST_F(BusScene, TheAxisLimiterDampsOnlyWhatIsTooFast) {
    Start(0, 0, 0, EngineHarness::PhysicsPaced(), 0.5f);
    h->Spawn("{\"entities\": [" + Area(1, "Limit", 0, 60, R"(, {"type": "LimitControl"})") + "]}");
    struct Case {
        float vx;
        bool damped;
    };
    for (Case c : {Case{3, false}, Case{5, true}, Case{-2, true}}) {
        bus->_ControlState(Bus::ControlState::SystemControl);
        bus->_BusState(BS::LostController);
        Body().gravityScale(0);
        for (auto& w : bus->_Wheels) w->GetComponent<Rigidbody2D>()->gravityScale(0);
        bus->transform().position({0, 1.3f, 0});
        Body().velocity({c.vx, 0});
        Body().drag(0);
        for (auto& w : bus->_Wheels) w->GetComponent<Rigidbody2D>()->velocity({c.vx, 0});
        h->Frames(10);
        float lost = std::abs(c.vx) - std::abs(Vx());
        EXPECT_EQ(lost > 0.06f, c.damped) << c.vx << " lost " << lost;
    }
}

TEST_F(BusScene, ABrakingAreaSlowsTheBus) {
    Start(0);
    h->Spawn("{\"entities\": [" + Area(1, "Slow", 30, 20, R"(, {"type": "LimitVelocity", "_LimitVelocity": 2})") + "]}");
    Hold(200, 3.5);
    float enter = Vx();
    h->Seconds(1);
    ASSERT_GT(X(), 20);
    EXPECT_LT(Vx(), enter * 0.4f);
}

TEST_F(BusScene, AGateLetsTheBusThroughForFiveSeconds) {
    Start(0);
    auto made = h->Spawn(R"({"entities": [
      {"id": 1, "name": "Barrier", "transform": {"position": [8, 1, 0]}, "components": [{"type": "BoxCollider2D", "size": [0.4, 2]}]},
      {"id": 2, "name": "Gate", "parent": 1, "transform": {"position": [-3, 0, 0]}, "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 2]}, {"type": "JiaSu"}]}
    ]})");
    auto* barrier = made[0]->GetComponent<Collider2D>();
    Entity* gate = made[0]->FindChild("Gate");
    Hold(200, 2.5);
    EXPECT_GT(X(), 10) << "drove through the barrier";
    EXPECT_TRUE(barrier->isTrigger);
    EXPECT_FALSE(gate->GetComponent<Collider2D>()->enabled());
    h->Seconds(4);
    EXPECT_FALSE(barrier->isTrigger);
    EXPECT_TRUE(gate->GetComponent<Collider2D>()->enabled());
}

// A landing thumps only after more than a second in the air; the passengers react to it.
TEST_F(BusScene, ALandingThumpsAfterMoreThanASecondInTheAir) {
    struct Case {
        float air;  // seconds of free fall
        int thumps;
    };
    for (Case c : {Case{0.8f, 0}, Case{1.25f, 1}}) {
        Start(0);
        int before = Heard("car_falldown_hit");
        float drop = 0.5f * 9.81f * 3 * c.air * c.air;
        bus->transform().position({0, 1.1f + drop, 0});
        h->Seconds(c.air + 1);
        int thumps = Heard("car_falldown_hit") - before;
        EXPECT_EQ(thumps > 0, c.thumps > 0) << c.air;
        TearDown();
    }
}

TEST_F(BusScene, TheDrivingHintGoesOnceTheBusReachesIt) {
    Start(0);
    auto made = h->Spawn(R"({"entities": [
      {"id": 1, "name": "Hint", "transform": {"position": [6, 0, 0]}},
      {"id": 2, "name": "Finger", "parent": 1, "transform": {"position": [0, 2, 0]}, "components": [{"type": "SpriteRenderer", "sprite": "ui/star", "color": [1, 1, 1, 0]}]},
      {"id": 3, "name": "Trigger", "parent": 1, "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 3]}, {"type": "RightButton", "_RightButton": {"ref": 2}}]}
    ]})");
    Ref<Entity> hint = made[0];
    Ref<SpriteRenderer> finger = made[0]->FindChild("Finger")->GetComponent<SpriteRenderer>();
    h->Seconds(0.6);
    EXPECT_NEAR(finger->color.a, 1, 0.01);
    Hold(200, 1.5);
    EXPECT_TRUE(hint);
    h->Seconds(1.2);
    EXPECT_FALSE(hint) << "gone a second after the bus reached it";
}

// A bus whose engine clip is missing says so once and drives on in silence.
TEST_F(BusScene, AMissingEngineClipIsOneWarningAndTheBusStillDrives) {
    const TempDir root("bus-assets");
    LinkBuiltAssets(root, {"resources/Audios/engine_drive_1.ogg"});
    EngineOptions o = EngineHarness::PhysicsPaced();
    o.assetsDir = root.string();
    Start(0, 0, 0, o);
    Hold(200, 2);
    int warnings = 0;
    for (const auto& r : h->log()) warnings += r.text.find("engine_drive_1") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_GT(X(), 5);
    EXPECT_EQ(Heard("engine_start"), 1);
    TearDown();
    Resources::SetAssetRoot(BuiltAssets().string());  // the root is process-wide: later tests use the real one
}

}  // namespace
}  // namespace sr::test
