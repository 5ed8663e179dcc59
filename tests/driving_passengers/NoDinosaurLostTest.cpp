// A rider flung off the bus while every cloud of the stop is taken is not lost: with no
// cloud to come back on, it comes back in a free seat of the bus.
#include "StationFixture.h"

#include <algorithm>
#include <cmath>

namespace sr::test {
namespace {

TEST_F(StationScene, ARiderThatFallsWhileEveryCloudIsTakenComesBackInTheBus) {
    EngineOptions o = EngineHarness::PhysicsPaced(1792, 768);  // a phone's wide screen leaves room to fling
    o.sets = {{"Station._RefeshNum", "3"}, {"Station._DinoIDs", "[1, 2, 3]"}};
    Start(0, 0, 3, o);
    ASSERT_TRUE(OpenStation());
    ASSERT_EQ(Waiting().size(), 3u);
    ASSERT_EQ(FreePlatform(), nullptr) << "every cloud taken";
    Platform& driverSeat = *bus->_Seats.at(0);
    Ref<Dino> driver = driverSeat._Dino;
    ASSERT_TRUE(driver);
    const int id = driver->_DinoID;
    // Out of reach of every seat it could hop back into, and still on the screen.
    auto reachOfSeats = [&](Vec3 p) {
        float nearest = 1e9f;
        for (const Ref<Platform>& s : bus->_Seats) {
            Vec3 q = s->_DinoPos->transform().position();
            nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        }
        return nearest;
    };
    Vec3 far;
    bool found = false;
    for (float dx = -5.f; dx <= 5.f && !found; dx += 0.1f)
        for (float dy : {-0.3f, -0.8f, -1.2f, 0.4f}) {
            far = bus->_Body->transform().position() + Vec3{dx, dy, 0};
            Vec3 v = Camera::main()->WorldToViewportPoint(far);
            if (v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f && reachOfSeats(far) > 3.1f) {
                found = true;
                break;
            }
        }
    ASSERT_TRUE(found) << "no place on the screen out of every seat's reach";
    Drag(driver->entity(), far);
    h->Frames(2);
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->_DinoState(), Dino::DinoState::JumpOut);
    h->Seconds(4);
    EXPECT_EQ(DinosWithId(id), 1) << "dino_" << id << " is still in the game";
    Dino* back = nullptr;
    for (const Ref<Platform>& s : bus->_Seats)
        if (s->_Dino && s->_Dino->_DinoID == id) back = s->_Dino.get();
    ASSERT_NE(back, nullptr) << "it is back in a seat";
    EXPECT_EQ(back->_DinoType, Dino::DinoType::Person);
    EXPECT_EQ(back->_DinoState(), Dino::DinoState::CarInIdle);
    EXPECT_EQ(back->_Station.get(), station());
    EXPECT_TRUE(back->entity().activeInHierarchy());
    // And it is a passenger like any other: picked up and put in another seat.
    Platform* was = back->SelfPlatform.get();
    Platform& other = *bus->_Seats.at(was == bus->_Seats.at(1).get() ? 2 : 1);
    ASSERT_TRUE(other.IsFree());
    Drag(back->entity(), other._DinoPos->transform().position() + Vec3{0, 0.2f, 0});
    h->Seconds(1.5);
    EXPECT_EQ(DinosWithId(id), 1);
    EXPECT_EQ(other._Dino.get(), back) << "it could be dragged";
}

}  // namespace
}  // namespace sr::test
