// The drawbridge over an open gap in the road and the breakable stone, placed as a level places
// them, with the expedition's own bus: every bus crosses on the leaves, a bus driven by another
// mechanism crosses without the bridge touching its control, and a broken stone makes the
// passengers react.
#include <algorithm>

#include "EventRoad.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"
#include "game/events/bridges/RotateBridge.h"
#include "game/events/bridges/StoneSwith.h"

namespace sr::test {
namespace {

class OverTheGap : public EventRoad {
protected:
    RotateBridge* Bridge() const {
        Entity* e = Scene::Get().Find("Drawbridge");
        return e ? e->GetComponent<RotateBridge>() : nullptr;
    }
    float Angle() const { return DeltaAngle(0, Bridge()->_LeftBridge->transform().localEulerAngles().z); }
};

TEST_F(OverTheGap, EveryBusCrossesAnOpenGapOnTheLeaves) {
    for (int busId = 0; busId < 6; ++busId) {
        gaps = {{20, 28}};
        Place("Prefabs/Road/drawbridge", 20, "Drawbridge");
        Start(busId);
        ASSERT_NE(Bridge(), nullptr);
        EXPECT_NEAR(Angle(), Bridge()->_MaxAngle, 0.01);
        float lowest = Y();
        HoldRight(15, [&] {
            lowest = std::min(lowest, Y());
            return X() > 45;
        });
        EXPECT_GT(X(), 45) << "bus " << busId << " did not get across";
        EXPECT_GT(lowest, -0.5f) << "bus " << busId << " dropped into the gap";
        h->Seconds(1);
        EXPECT_NEAR(Angle(), Bridge()->_MaxAngle, 0.01) << "raised again behind bus " << busId;
    }
}

TEST_F(OverTheGap, ABusDrivenByAnotherMechanismCrossesAndKeepsItsControl) {
    gaps = {{20, 28}};
    Place("Prefabs/Road/drawbridge", 20, "Drawbridge");
    Start(4);
    // As the finish's approach does: the system holds the bus and rolls its wheels on.
    bus()._ControlState(Bus::ControlState::SystemControl);
    float flattest = 90, lowest = Y();
    for (int i = 0; i < 8 * 50 && X() < 40; ++i) {
        for (auto& w : bus()._Wheels) w->GetComponent<Rigidbody2D>()->velocity({8, 0});
        h->Frame();
        flattest = std::min(flattest, std::abs(Angle()));
        lowest = std::min(lowest, Y());
    }
    EXPECT_GT(X(), 40);
    EXPECT_GT(lowest, -0.5f);
    EXPECT_LT(flattest, 0.01f) << "the leaves came down under the wheel all the same";
    EXPECT_EQ(Control(), Bus::ControlState::SystemControl) << "the bridge never takes or gives control";
    // Handed back, the child drives on.
    bus()._ControlState(Bus::ControlState::PlayerControl);
    bus().CheckBusState();
    float from = X();
    HoldRight(2);
    EXPECT_GT(X(), from + 3);
}

TEST_F(OverTheGap, ABrokenStoneMakesThePassengersReactAndLetsTheBusOn) {
    Place("Prefabs/Road/stone_switch", 14, "Stone");
    Start(1);
    auto* stone = Scene::Get().Find("Stone")->GetComponent<StoneSwith>();
    ASSERT_NE(stone, nullptr);
    Dino* driver = bus()._Seats[0]->_Dino.get();
    ASSERT_NE(driver, nullptr);
    h->Seconds(2);  // a passenger reacts at most every 3 s, counted from the start
    stone->StoneFracture();
    h->Frame();
    EXPECT_TRUE(driver->_DinoState() == Dino::DinoState::Happy || driver->_DinoState() == Dino::DinoState::Suprise);
    EXPECT_EQ(Heard("rock_crack"), 1);
    EXPECT_FALSE(stone->_Stones->activeSelf());
    EXPECT_FALSE(stone->m_Collider2D->enabled());
    EXPECT_TRUE(stone->_Gan->isTrigger);
    EXPECT_EQ(stone->_LandCollider->layer, LayerFromName("IgronBus"));
    Entity* debris = stone->entity().FindChild("stone_debris");
    ASSERT_NE(debris, nullptr);
    HoldRight(4, [&] { return X() > 24; });
    EXPECT_GT(X(), 24);
    h->Seconds(3);
    EXPECT_FALSE(debris->activeSelf()) << "the debris goes after 3 s";
}

}  // namespace
}  // namespace sr::test
