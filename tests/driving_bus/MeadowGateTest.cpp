// A child lets go while the bus is half through the meadow's pass-through gate: when the
// gate's 5 s are up the barrier waits for the bus instead of closing between its wheels, where
// it held the bus for good; once the bus has gone the gate is a barrier again.
#include <cmath>

#include "BusFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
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

INSTANTIATE_TEST_SUITE_P(Stops, MeadowGate, ::testing::Values(-1.f, 0.f, 0.5f, 1.f, 2.f));

}  // namespace
}  // namespace sr::test
