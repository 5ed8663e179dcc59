// On the meadow's own road: the first boost pad gives every bus a push a child can feel, and a
// driving finger that wanders onto the home button and lifts there leaves the bus coasting.
#include "BusFixture.h"
#include "engine/automation/ScreenView.h"
#include "engine/core/Scene.h"
#include "game/core/MgrData.h"
#include "game/driving/Mgr_Exp.h"

namespace sr::test {
namespace {

// Two kinds of drive with a held finger on the loaded exp_meadow scene. One compares each bus's
// speed before and after engine_rev is heard; the other drags the finger from the road to the home
// button, lifts it there, and checks the bus's state and then how far it still travels.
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
    // Gives up after 250 frames, 5 s at 50 a second; the assert below then reports a pad that
    // stayed silent.
    for (int i = 0; i < 5 * 50 && Heard("engine_rev") == 0; ++i) {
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

class MeadowHome : public GameTest {};

TEST_F(MeadowHome, ADrivingFingerLiftedOnTheHomeButtonLeavesTheBusCoasting) {
    Boot(EngineHarness::PhysicsPaced());
    RecordLoads();
    App::MgrData()._Bus = BusData(0);
    Scene::Get().LoadScene("exp_meadow");
    h->Seconds(1.5);
    Bus& bus = *Mgr_Exp::Current()->_Bus;
    // Stays negative when no picture belongs to HomeButton, which the assert below catches before
    // any finger goes down.
    Vec2 home{-1, -1};
    for (const SeenPicture& p : ScreenView::Look())
        if (p.entity == "HomeButton") home = p.centre();
    ASSERT_GE(home.x, 0) << "the home button is on screen";
    const Vec2 start{900, 460};
    h->Down(0, start.x, start.y);
    h->Seconds(2);
    ASSERT_EQ(bus._BusState(), Bus::BusState::Forword);
    // One small move a frame, so the finger slides instead of jumping: step 5 is a third of the
    // way, step 15 is on the button.
    for (int i = 1; i <= 15; ++i) {
        h->Move(0, start.x + (home.x - start.x) * float(i) / 15, start.y + (home.y - start.y) * float(i) / 15);
        h->Frame();
    }
    h->Up(0, home.x, home.y);
    h->Frame();
    EXPECT_NE(bus._BusState(), Bus::BusState::Forword);
    // The bus may roll out during these 3 s; only travel after them counts as driving on.
    h->Seconds(3);
    const float x = bus.transform().position().x;
    h->Seconds(6);
    EXPECT_LT(bus.transform().position().x - x, 1) << "the bus drove on alone";
    EXPECT_TRUE(loads.empty()) << "and the game stays in the meadow";
}

}  // namespace
}  // namespace sr::test
