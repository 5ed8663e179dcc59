// A bus held at full speed into a station's approach is taken over and stops on the mark,
// whatever the bus: the stop the children drag their dinosaurs into depends on it.
#include "BusFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

class StationStop : public BusScene, public ::testing::WithParamInterface<int> {};

TEST_P(StationStop, AtFullSpeedTheBusStopsOnTheMark) {
    Start(GetParam());
    h->Spawn(R"({"entities": [
      {"id": 1, "name": "Station", "transform": {"position": [30, 1, 0]},
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [12, 3]}, {"type": "SlowDown", "_StopPos": {"ref": 2}}]},
      {"id": 2, "name": "Mark", "parent": 1, "transform": {"position": [2, -1, 0]}}]})");
    Vec2 at = BesideBus(200);
    Press(at);
    float arrival = 0;
    for (int i = 0; i < 10 * 50 && bus->_BusState() != Bus::BusState::Standing; ++i) {
        arrival = Vx();
        h->Frame();
    }
    Lift(at);
    ASSERT_EQ(bus->_BusState(), Bus::BusState::Standing);
    EXPECT_GT(arrival, bus->_MaxForwordSpeed * 0.8f) << "came in fast";
    float worstTilt = 0;
    for (int i = 0; i < 3 * 50; ++i) {
        h->Frame();
        worstTilt = std::max(worstTilt, std::abs(DeltaAngle(0, bus->transform().eulerAngles().z)));
    }
    EXPECT_LT(std::abs(X() - 32), 0.8f);
    EXPECT_LT(worstTilt, 15) << "no nose dive";
    EXPECT_EQ(bus->_ControlState(), Bus::ControlState::LostControl);
    EXPECT_NEAR(bus->_BodySR->color.a, 0, 0.01) << "the seats show";
}

INSTANTIATE_TEST_SUITE_P(Buses, StationStop, ::testing::Range(0, 6));

}  // namespace
}  // namespace sr::test
