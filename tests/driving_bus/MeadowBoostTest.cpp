// On the meadow's own road, the first boost pad gives every bus a push a child can feel.
#include "BusFixture.h"
#include "engine/core/Scene.h"
#include "game/core/MgrData.h"
#include "game/driving/Mgr_Exp.h"

namespace sr::test {
namespace {

// Each of the six buses is set down 14 units short of a pad and driven at it with a held finger.
// The engine_rev sound marks the moment the pad fires, and the speeds on either side of that
// moment are compared.
class MeadowBoost : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(MeadowBoost, TheFirstPadPushesTheBusOnByAtLeastThreeUnitsASecond) {
    Boot(EngineHarness::PhysicsPaced());
    App::MgrData()._Bus = BusData(GetParam());
    Scene::Get().LoadScene("exp_meadow");
    h->Seconds(1.5);
    auto* exp = Mgr_Exp::Current();
    ASSERT_NE(exp, nullptr);
    Bus& bus = *exp->_Bus;
    Entity* pad = Scene::Get().Find("Boost@100");
    ASSERT_NE(pad, nullptr);
    bus.transform().position({pad->transform().position().x - 14, 1.4f, 0});
    h->Seconds(1);
    h->Down(0, 900, 460);
    float before = 0;
    for (int i = 0; i < 5 * 50 && Heard("engine_rev") == 0; ++i) {
        // Read before the frame runs, so when the loop ends this is still the speed going into the
        // frame that fired the pad.
        before = bus.body()->velocity().x;
        h->Frame();
    }
    ASSERT_EQ(Heard("engine_rev"), 1) << "the pad fired";
    h->Frame();
    EXPECT_GE(bus.body()->velocity().x, before + 3) << "from " << before;
    h->Up(0, 900, 460);
    h->Frame();
}

INSTANTIATE_TEST_SUITE_P(EveryBus, MeadowBoost, ::testing::Range(0, 6));

}  // namespace
}  // namespace sr::test
