// The bus on the road in the real engine: it starts, drives where the finger is, holds still
// on a hill, stays on its wheels over the road and puts itself right when it has rolled.
#include <algorithm>

#include "BusFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/core/MgrAudio.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr::test {
namespace {

using BS = Bus::BusState;

class EveryBus : public BusScene, public ::testing::WithParamInterface<int> {};

TEST_P(EveryBus, StartsWithItsDriverSeatedAndComesToRestOnItsWheels) {
    Start(GetParam());
    ASSERT_FALSE(bus->_Seats.empty());
    Platform& driverSeat = *bus->_Seats[0];
    EXPECT_EQ(driverSeat._PlatformID, Platform::kDriverSeat);
    ASSERT_TRUE(driverSeat._Dino);
    EXPECT_EQ(driverSeat._DinoID, driverSeat._Dino->_DinoID);
    EXPECT_EQ(bus->_Dino.get(), driverSeat._Dino.get());
    ASSERT_EQ(bus->_DinoList.size(), 1u);
    EXPECT_EQ(driverSeat._Dino->entity().parent(), driverSeat._DinoPos.get());
    EXPECT_EQ(driverSeat._DinoPos->transform().localPosition(), bus->_DriverPos[size_t(driverSeat._DinoID)]);
    // Braked at the start, idle a second later with no finger, then braked again once still.
    EXPECT_EQ(bus->_BusState(), BS::Brake);
    EXPECT_EQ(Heard("engine_start"), 1);
    EXPECT_EQ(bus->m_WheelsJoint.size(), 2u);
    EXPECT_EQ(bus->m_WheelsRadius.size(), 2u);
    // On its springs, level, not moving.
    EXPECT_NEAR(bus->transform().eulerAngles().z, 0, 2);
    EXPECT_LT(std::abs(Vx()), 0.05f);
    for (auto& j : bus->m_WheelsJoint) {
        EXPECT_GT(j->jointTranslation(), 0);
        EXPECT_LT(j->jointTranslation(), 0.3f);
    }
    // The driver's colliders and drag are off: only a station hands dinosaurs around.
    for (Collider2D* c : driverSeat._Dino->entity().GetComponents<Collider2D>()) EXPECT_FALSE(c->enabled());
}

// Holding right pulls away smoothly to the bus's top speed and no further; the camera keeps
// the bus in the middle and draws back as it speeds up.
TEST_P(EveryBus, HoldingRightPullsAwaySmoothlyUpToItsTopSpeed) {
    Start(GetParam());
    Vec2 at = BesideBus(200);
    Press(at);
    h->Frames(2);
    EXPECT_EQ(bus->_BusState(), BS::Forword);
    EXPECT_EQ(bus->_Seats[0]->_Dino->_DinoState(), Dino::DinoState::Driver);
    float worstJerk = 0, last = 0, top = 0, worstTilt = 0;
    for (int i = 0; i < 6 * 50; ++i) {
        h->Frame();
        float v = Vx();
        worstJerk = std::max(worstJerk, std::abs(v - last) / 0.02f);
        last = v;
        top = std::max(top, v);
        worstTilt = std::max(worstTilt, std::abs(DeltaAngle(0, bus->transform().eulerAngles().z)));
    }
    Lift(at);
    h->Frame();
    EXPECT_GT(X(), 25);
    EXPECT_GT(top, bus->_MaxForwordSpeed * 0.8f);
    EXPECT_LT(top, bus->_MaxForwordSpeed + 1.5f);
    EXPECT_LT(worstJerk, 30) << "no sudden jolt";
    EXPECT_LT(worstTilt, 12) << "no wheelie";
    // The seats' own triggers came along (a dropped dinosaur finds them).
    for (auto& seat : bus->_Seats) {
        Vec2 lo, hi;
        ASSERT_TRUE(seat->_Collider->Bounds(lo, hi));
        Vec3 pt = seat->_DinoPos->transform().position();
        EXPECT_LT(std::abs((lo.x + hi.x) / 2 - pt.x), 0.6f) << seat->entity().name;
    }
    Camera* cam = Camera::main();
    EXPECT_NEAR(cam->transform().position().x, bus->_Body->transform().position().x, 0.01);
    EXPECT_LT(cam->transform().localPosition().z, -10.5f) << "pulled back while fast";
    EXPECT_EQ(bus->_BusState(), BS::Idle);
    // Let go, it rolls on a little and stops by itself.
    float x0 = X();
    h->Seconds(3);
    EXPECT_EQ(bus->_BusState(), BS::Brake);
    EXPECT_LT(std::abs(Vx()), 0.1f);
    EXPECT_LT(X() - x0, 12);
}

// Over hills, bumps and a dip with the finger held right all the way: the bus never tips
// past the angle the child's next touch would have to put right, and reaches the end.
TEST_P(EveryBus, HoldingRightCrossesAHillyRoadOnItsWheels) {
    Start(GetParam(), 0, 0, EngineHarness::PhysicsPaced(), 2, HillyRoadScene());
    Vec2 at = BesideBus(200);
    Press(at);
    float worstTilt = 0;
    int seconds = 0;
    for (; seconds < 40 && X() < 100; ++seconds)
        for (int i = 0; i < 50; ++i) {
            h->Frame();
            worstTilt = std::max(worstTilt, std::abs(DeltaAngle(0, bus->transform().eulerAngles().z)));
        }
    Lift(at);
    EXPECT_GT(X(), 100) << "stuck on the way";
    EXPECT_LT(worstTilt, 40);
    EXPECT_LT(seconds, 25);
}

INSTANTIATE_TEST_SUITE_P(Buses, EveryBus, ::testing::Range(0, 6));

TEST_F(BusScene, ATouchLeftOfTheBusDrivesItBackAndRightDrivesItForwards) {
    Start(0);
    float x0 = X();
    Hold(-200, 2);
    EXPECT_LT(X(), x0 - 2);
    for (int i = 0; i < 5 * 50 && bus->_BusState() != BS::Brake; ++i) h->Frame();
    EXPECT_EQ(bus->_BusState(), BS::Brake) << "coasts, then brakes by itself when slow";
    h->Frame();
    x0 = X();
    Hold(200, 2);
    EXPECT_GT(X(), x0 + 2);
}

// Reversing on land takes two touches: the first brakes 0.1 s later, the second drives.
// The engine follows the finger: held, the bus gathers speed and its engine grows louder and
// higher; let go, it settles back down.
TEST_F(BusScene, TheEngineRisesAndFallsWithTheFinger) {
    Start(0);
    auto engine = [] { return App::MgrAudio().m_Audios["engine_drive_1"].get(); };
    ASSERT_NE(engine(), nullptr);
    const float idleVolume = engine()->volume, idlePitch = engine()->pitch;
    const Vec2 at = BesideBus(250);
    Press(at);
    h->Seconds(3);
    ASSERT_NE(engine(), nullptr);
    EXPECT_GT(engine()->volume, idleVolume * 1.8f) << "louder at speed";
    EXPECT_GT(engine()->pitch, idlePitch * 1.2f) << "higher at speed";
    const float fastPitch = engine()->pitch;
    Lift(at);
    h->Seconds(4);
    EXPECT_LT(engine()->pitch, fastPitch * 0.9f) << "settles as the bus slows";
}

TEST_F(BusScene, ReversingOnLandBrakesFirst) {
    Start(0);
    Hold(200, 1.5);
    ASSERT_EQ(bus->_BusState(), BS::Idle);
    ASSERT_TRUE(bus->m_isRight);
    Vec2 left = BesideBus(-200);
    Press(left);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), BS::Idle);  // no drive back yet
    h->Seconds(0.12);
    EXPECT_EQ(bus->_BusState(), BS::Brake);
    h->Frame();
    EXPECT_FALSE(bus->m_isLeft || bus->m_isRight);
    Lift(left);
    h->Seconds(0.5);
    Press(left);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), BS::Back);
    // In water the same touch reverses at once.
    Lift(left);
    h->Frame();
    bus->_TerrainType = Bus::TerrainType::Water;
    Vec2 right = BesideBus(200);
    Press(right);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), BS::Forword);
    Lift(right);
}

// In water the wheels paddle at a set pace, whatever the bus (the train bus's paddles are
// geared twice as high, so it carries half the speed setting).
TEST_F(BusScene, InWaterEveryBusPaddlesAtAGentlePace) {
    for (int id = 0; id < 6; ++id) {
        Start(id);
        bus->_TerrainType = Bus::TerrainType::Water;
        Hold(200, 2);
        float forwards = Vx();
        EXPECT_GT(forwards, 2.5f) << id;
        EXPECT_LT(forwards, 5.5f) << id;
        h->Seconds(2);
        Hold(-200, 2);
        EXPECT_LT(Vx(), -2.5f) << id << ": back at once, no braking touch in water";
        TearDown();
    }
}

// Parked on a hill with nobody touching, the bus holds: the brake locks its wheels.
TEST_F(BusScene, ParkedOnASlopeItDoesNotCreep) {
    for (float slope : {-12.f, 8.f, 12.f}) {
        Start(2, slope, 0, EngineHarness::PhysicsPaced(), 3);
        float x0 = X();
        h->Seconds(4);
        EXPECT_NEAR(X(), x0, 0.05) << slope;
        EXPECT_EQ(bus->_BusState(), BS::Brake) << slope;
        TearDown();
    }
}

// The bus climbs a hill of the kind the roads have, holding right, and stays on its wheels.
TEST_F(BusScene, ClimbsAHillOnItsWheels) {
    Start(1, 12);
    float x0 = X();
    Hold(200, 5);
    EXPECT_GT(X(), x0 + 15);
    EXPECT_LT(std::abs(DeltaAngle(12, bus->transform().eulerAngles().z)), 10);
}

// Tipped onto its roof, the bus turns itself back over and comes to rest on its wheels.
TEST_F(BusScene, AFlippedBusRightsItself) {
    Start(0);
    bus->transform().eulerAngles({0, 0, 180});
    h->Seconds(4);
    EXPECT_LT(std::abs(DeltaAngle(0, bus->transform().eulerAngles().z)), 40);
    EXPECT_LT(std::abs(Body().angularVelocity()), 20);
}

TEST_F(BusScene, ARolledBusIsPutUprightByTheNextTouch) {
    Start(0);
    float y = bus->transform().position().y;
    bus->transform().eulerAngles({0, 0, 100});
    Press(BesideBus(200));  // seen before the next physics step
    h->Frame();
    EXPECT_NEAR(DeltaAngle(0, bus->transform().eulerAngles().z), 0, 2);
    EXPECT_GT(bus->transform().position().y, y + 2.5f);
    EXPECT_EQ(bus->_BusState(), BS::Forword);
    h->Seconds(2);
    EXPECT_LT(std::abs(DeltaAngle(0, bus->transform().eulerAngles().z)), 15);
}

// On its roof with a finger down (and no angle correction under LostControl), the bus is
// lifted 0.5 and turned upright on every step after two seconds, until it is off the road.
TEST_F(BusScene, AStuckBusIsLiftedFreeAfterTwoSeconds) {
    Start(3);
    bus->_ControlState(Bus::ControlState::LostControl);
    bus->transform().eulerAngles({0, 0, 180});
    h->Seconds(1.5);
    float y = bus->transform().position().y;
    Press(BesideBus(300));
    h->Seconds(1.5);
    EXPECT_NEAR(bus->transform().position().y, y, 0.3) << "not before two seconds";
    EXPECT_GT(bus->m_StuckTime, 1.2f);
    h->Seconds(1);
    EXPECT_NEAR(DeltaAngle(0, bus->transform().eulerAngles().z), 0, 15);
    Lift(BesideBus(300));
    h->Seconds(2);
    EXPECT_LT(std::abs(DeltaAngle(0, bus->transform().eulerAngles().z)), 15);
    EXPECT_EQ(bus->m_StuckTime, 0) << "reset once off the road";
}

}  // namespace
}  // namespace sr::test
