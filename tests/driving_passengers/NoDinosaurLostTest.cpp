// A rider flung off the bus while every cloud of the stop is taken is not lost: with no
// cloud to come back on, it comes back in a free seat of the bus.
#include "StationFixture.h"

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
    // Far from every seat it could hop back into (the seat choice looks at the first three).
    Vec3 far = bus->_Body->transform().position() + Vec3{-4.2f, -0.3f, 0};
    for (size_t i = 0; i < 3; ++i) {
        Vec3 seat = bus->_Seats.at(i)->_DinoPos->transform().position();
        ASSERT_GT(std::hypot(far.x - seat.x, far.y - seat.y), 3.f) << "seat " << i;
    }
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
