// The bench itself: the expedition's own bus drives into a template placed as a level places
// it, and the template acts on it.
#include <algorithm>

#include "EventRoad.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/driving/Mgr_Exp.h"

namespace sr::test {
namespace {

class Bench : public EventRoad {};

TEST_F(Bench, TheExpeditionsBusDrivesIntoAPlacedBoostPad) {
    for (bool pad : {false, true}) {
        if (pad) Place("Prefabs/Road/boost", 12, "Boost@12");
        ASSERT_NO_FATAL_FAILURE(Start(1));
        ASSERT_NE(Mgr_Exp::Current(), nullptr);
        EXPECT_EQ(&bus(), Mgr_Exp::Current()->_Bus.get());
        EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
        float fastest = 0;
        bool forwards = false;
        HoldRight(6, [&] {
            fastest = std::max(fastest, Vx());
            forwards = forwards || State() == Bus::BusState::Forword;
            return X() > 30;
        });
        EXPECT_TRUE(forwards) << pad;
        EXPECT_GT(X(), 30) << pad;
        EXPECT_EQ(Heard("engine_rev"), pad ? 1 : 0);
        if (pad) {
            EXPECT_GT(fastest, bus()._MaxForwordSpeed) << "the pad's push takes the bus past its own top speed";
        }
    }
}

// An event that appears around a bus standing still (a zone switched on while the bus waits)
// hears its wheels come in, though the bus has gone to sleep.
TEST_F(Bench, AZoneMadeAroundTheRestingBusHearsItsWheels) {
    ASSERT_NO_FATAL_FAILURE(Start(2, 0, 4));
    ASSERT_FALSE(bus().body()->IsAwake()) << "the bus should have gone to sleep standing";
    Entity* zone = Entity::Create("Zone");
    zone->transform().position({X(), 1, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->size = {12, 6};
    box->isTrigger = true;
    box->Refresh();
    int wheels = 0;
    Collider2DEvent::Get(*zone).Event_TriggerEnter2D.Add(*zone, [&](Entity&, Collider2D& other) {
        wheels += other.entity().CompareTag(TagName::_LeftWheel) || other.entity().CompareTag(TagName::_RightWheel);
    });
    h->Frames(3);
    EXPECT_EQ(wheels, 2);
}

}  // namespace
}  // namespace sr::test
