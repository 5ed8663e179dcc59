// A child lets go while the bus is half through the meadow's pass-through gate: when the
// gate's 5 s are up the barrier waits for the bus instead of closing between its wheels, where
// it held the bus for good; once the bus has gone the gate is a barrier again. And the arm is
// seen to do it: lowered across the road, it swings up for the bus, behind it, and comes down
// after it.
#include <cmath>

#include "BusFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/MgrData.h"
#include "game/driving/Mgr_Exp.h"

namespace sr::test {
namespace {

// Where the bus's middle stops, past the bar (negative: before it).
class MeadowGate : public GameTest, public ::testing::WithParamInterface<float> {};

TEST_P(MeadowGate, TheBarrierWaitsForABusStandingInTheGate) {
    Boot(EngineHarness::PhysicsPaced());
    App::MgrData()._Bus = BusData(0);
    Scene::Get().LoadScene("exp_meadow");
    h->Seconds(1.5);
    auto* exp = Mgr_Exp::Current();
    ASSERT_NE(exp, nullptr);
    Bus& bus = *exp->_Bus;
    Entity* gate = Scene::Get().Find("Gate@313");
    ASSERT_NE(gate, nullptr);
    Collider2D* barrier = gate->GetComponent<Collider2D>();
    ASSERT_NE(barrier, nullptr);
    const float gx = gate->transform().position().x;
    auto middle = [&] { return bus._Body->transform().position().x; };
    // Set down before the gate, driven in, let go and braked by a touch behind the bus.
    bus.transform().position({gx - 8, 1.2f, 0});
    h->Seconds(1);
    h->Down(0, 900, 460);
    for (int i = 0; i < 600 && middle() < gx + GetParam() - 1.5f; ++i) h->Frame();
    h->Up(0, 900, 460);
    h->Frame();
    h->Down(0, 40, 460);
    h->Seconds(0.3);
    h->Up(0, 40, 460);
    h->Seconds(7);  // past the gate's 5 s
    const float stood = middle();
    ASSERT_LT(std::abs(stood - gx), 3) << "the bar stands under the bus";
    h->Down(0, 900, 460);
    h->Seconds(3);
    h->Up(0, 900, 460);
    EXPECT_GT(middle(), stood + 8) << "stood " << stood - gx << " past the bar and drove on";
    h->Seconds(1);
    EXPECT_FALSE(barrier->isTrigger) << "a barrier again behind the bus";
}

TEST(MeadowGateArm, SwingsUpForTheBusBehindItAndDownAfterIt) {
    App::ResetForTests();
    auto harness = std::make_unique<EngineHarness>(EngineHarness::PhysicsPaced());
    EngineHarness& h = *harness;
    App::MgrData()._Bus = BusData(0);
    Scene::Get().LoadScene("exp_meadow");
    h.Seconds(1.5);
    Bus& bus = *Mgr_Exp::Current()->_Bus;
    Entity* gate = Scene::Get().Find("Gate@313");
    ASSERT_NE(gate, nullptr);
    Entity* arm = gate->FindChild("Bar");
    ASSERT_NE(arm, nullptr);
    auto angle = [&] {
        float z = std::fmod(arm->transform().localEulerAngles().z + 360.f, 360.f);
        return z > 180 ? z - 360 : z;
    };
    EXPECT_NEAR(angle(), 90, 1) << "lowered across the road";
    const float gx = gate->transform().position().x;
    bus.transform().position({gx - 8, 1.2f, 0});
    h.Seconds(1);
    EXPECT_NEAR(angle(), 90, 1) << "still down before the bus comes";
    h.Down(0, 900, 460);
    for (int i = 0; i < 600 && bus._Body->transform().position().x < gx; ++i) h.Frame();
    EXPECT_NEAR(angle(), 0, 5) << "up while the bus passes";
    for (auto* r : bus.entity().GetComponentsInChildren<SpriteRenderer>())
        EXPECT_LT(arm->GetComponent<SpriteRenderer>()->sortingOrder, r->sortingOrder) << r->entity().name;
    h.Seconds(2);
    h.Up(0, 900, 460);
    h.Seconds(6);
    EXPECT_GT(bus._Body->transform().position().x, gx + 6);
    EXPECT_NEAR(angle(), 90, 1) << "down again behind the bus";
    harness.reset();
    App::ResetForTests();
}

INSTANTIATE_TEST_SUITE_P(Stops, MeadowGate, ::testing::Values(-1.f, 0.f, 0.5f, 1.f, 2.f));

}  // namespace
}  // namespace sr::test
