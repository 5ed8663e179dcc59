// A bus with more than three seats: a dinosaur let go near any free seat hops into the
// nearest one, the fourth seat and beyond included, instead of jumping off the bus.
#include "StationFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"

namespace sr::test {
namespace {

// How far a point is from the nearest seat's window (its trigger box).
float Clearance(const Bus& bus, Vec3 p) {
    float best = 1e9f;
    for (const Ref<Platform>& s : bus._Seats) {
        Vec2 a, b;
        if (!s->_Collider || !s->_Collider->Bounds(a, b)) continue;
        float dx = std::max({a.x - p.x, 0.f, p.x - b.x}), dy = std::max({a.y - p.y, 0.f, p.y - b.y});
        best = std::min(best, std::hypot(dx, dy));
    }
    return best;
}

TEST_F(StationScene, ALooseDropNearTheFifthSeatOfTheDoubleDeckerHopsIn) {
    EngineOptions o = EngineHarness::PhysicsPaced();
    o.sets = {{"Station._RefeshNum", "3"}, {"Station._DinoIDs", "[2, 3, 4]"}};
    Start(1, 0, 3, o);  // bus 1 has seven seats
    ASSERT_TRUE(OpenStation());
    ASSERT_GE(bus->_Seats.size(), 5u);
    ASSERT_EQ(Waiting().size(), 3u);
    // Two taps fill the first free seats (1 and 2): the first three seats are taken.
    for (int i = 0; i < 2; ++i) {
        Tap(Waiting().front()->entity());
        h->Seconds(1.5);
    }
    for (size_t i = 0; i < 3; ++i) ASSERT_FALSE(bus->_Seats[i]->IsFree()) << "seat " << i;
    ASSERT_TRUE(bus->_Seats[4]->IsFree());
    Dino* d = Waiting().front();
    const int id = d->_DinoID;
    // Let go in front of the bus, clear of every window but within reach of the fifth seat.
    Vec3 seat = bus->_Seats[4]->_DinoPos->transform().position();
    Vec3 near = seat + Vec3{1.9f, 0.1f, 0};
    ASSERT_GT(Clearance(*bus, near), 0.8f);
    ASSERT_LT(std::hypot(near.x - seat.x, near.y - seat.y), 2.5f);
    const int jumpsOff = Heard("slide_up");
    Drag(d->entity(), near);
    h->Seconds(1.5);
    Dino* seated = nullptr;
    for (const Ref<Platform>& s : bus->_Seats)
        if (s->_Dino && s->_Dino->_DinoID == id) seated = s->_Dino.get();
    ASSERT_NE(seated, nullptr) << "dino_" << id << " hopped into the bus";
    EXPECT_EQ(bus->_Seats[4]->_Dino.get(), seated) << "the nearest free seat";
    EXPECT_EQ(seated->_DinoState(), Dino::DinoState::CarInIdle);
    EXPECT_EQ(Heard("slide_up"), jumpsOff) << "no jump off the bus";
}

}  // namespace
}  // namespace sr::test
