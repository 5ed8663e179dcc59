// The bench itself: the expedition's own bus drives into a template placed as a level places
// it, and the template acts on it.
#include <algorithm>

#include "EventRoad.h"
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

}  // namespace
}  // namespace sr::test
