// A gap in the road with the real bus: open, every bus drops into it and stays between its
// cliffs; spanned by a deck, the bus drives across as on the road.
#include <algorithm>

#include "EventRoad.h"

namespace sr::test {
namespace {

class RoadGap : public EventRoad {};

TEST_F(RoadGap, EveryBusFallsIntoAnOpenGap) {
    for (int busId = 0; busId < 6; ++busId) {
        gaps = {{20, 26}};
        ASSERT_NO_FATAL_FAILURE(Start(busId));
        HoldRight(12, [&] { return Y() < -6; });
        EXPECT_LT(Y(), -6) << "bus " << busId << " crossed the open gap";
        EXPECT_GT(X(), 20) << "bus " << busId;
        EXPECT_LT(X(), 26) << "bus " << busId << " passed into the far cliff";
    }
}

TEST_F(RoadGap, ADeckSpanningTheGapCarriesTheBus) {
    gaps = {{20, 26}};
    // Static, tagged as ground, its top level with the road, reaching a unit onto each side.
    Add(R"({"id": 1000, "name": "Deck", "tag": "Land", "transform": {"position": [23, -0.25, 0]},
            "components": [{"type": "BoxCollider2D", "size": [8, 0.5]}]})");
    ASSERT_NO_FATAL_FAILURE(Start(3));
    float lowest = Y();
    HoldRight(12, [&] {
        lowest = std::min(lowest, Y());
        return X() > 40;
    });
    EXPECT_GT(X(), 40) << "the bus did not get across";
    EXPECT_GT(lowest, Y() - 0.3f) << "the bus dipped into the gap";
    EXPECT_EQ(bus()._TerrainType, Bus::TerrainType::Land);
}

}  // namespace
}  // namespace sr::test
