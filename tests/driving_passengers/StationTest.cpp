// A bus stop from arrival to departure: the approach stops the bus on its mark, the view
// opens with waiting dinosaurs, the exit button waits for a driver, and the exit hands the bus
// back to the child.
#include "StationFixture.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/input/Gestures.h"
#include "engine/tween/TweenScale.h"

namespace sr::test {
namespace {

using BS = Bus::BusState;
using CS = Bus::ControlState;

float Scale(const Ref<Entity>& e) { return e->transform().localScale().x; }

class Stop : public StationScene, public ::testing::WithParamInterface<float> {};

// From before the mark and from past it, the bus is rolled onto the mark and held there.
TEST_P(Stop, TheBusStopsOnTheMarkAndTheViewOpens) {
    float busX = GetParam();
    Start(0, busX, 3);
    ASSERT_TRUE(OpenStation()) << "bus at " << bus->transform().position().x;
    EXPECT_LT(std::fabs(bus->transform().position().x - 3), 0.8f);
    EXPECT_EQ(bus->_BusState(), BS::Standing);
    EXPECT_NE(bus->_ControlState(), CS::PlayerControl);
    EXPECT_TRUE(bus->body()->isKinematic());
    EXPECT_TRUE(stop->m_EnterStation);
    EXPECT_EQ(station()->_StationMode(), Station::StationMode::EnterStation);
    EXPECT_FALSE(Gestures::enabled()) << "driving touches are off while the child drags";
    EXPECT_EQ(Waiting().size(), 2u) << "the first stop places _RefeshNum dinosaurs";
    int hellos = 0;
    for (Dino* d : Waiting()) {
        EXPECT_EQ(d->_DinoState(), Dino::DinoState::HeadIdle);
        hellos += Heard("dino_hello_" + std::to_string(d->_DinoID));
    }
    EXPECT_EQ(hellos, 2) << "each new face says its own hello";
    // The clouds pop in 0.1 s apart; the same pop within a fifth of a second is one sound.
    EXPECT_EQ(Heard("box-appear_1"), (int(station()->_Platforms.size()) + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(FromBothSides, Stop, ::testing::Values(0.f, 6.5f));

// The driver's seat decides: the button waits for a driver, hides when the driver is dragged
// out, and comes back when a waiting dinosaur is tapped into the free driver's seat.
TEST_F(StationScene, TheExitButtonShowsOnlyWhileADriverSits) {
    Start(0);
    ASSERT_TRUE(OpenStation());
    Station& st = *station();
    Collider2D* button = st._ExitButton->GetComponent<Collider2D>();
    ASSERT_TRUE(bus->_Seats[0]->_Dino) << "bus-0 comes with its driver";
    h->Seconds(0.7);
    EXPECT_NEAR(Scale(st._ExitButton), 1, 0.02);
    EXPECT_TRUE(button->enabled());

    Dino& driver = *bus->_Seats[0]->_Dino;
    Platform* free = FreePlatform();
    ASSERT_NE(free, nullptr);
    Drag(driver.entity(), free->_DinoPos->transform().position());
    EXPECT_FALSE(button->enabled()) << "hidden at once when the driver's seat empties";
    h->Seconds(1);
    EXPECT_NEAR(Scale(st._ExitButton), 0, 0.02);
    EXPECT_EQ(free->_Dino.get(), &driver) << "the driver got off onto the free cloud";
    EXPECT_EQ(driver._DinoType, Dino::DinoType::Head);
    EXPECT_TRUE(bus->_Seats[0]->IsFree());

    Dino* next = Waiting().front();
    Tap(next->entity());
    h->Seconds(1.5);
    EXPECT_EQ(bus->_Seats[0]->_Dino.get(), next) << "a tap takes the first free seat, the driver's";
    EXPECT_NEAR(Scale(st._ExitButton), 1, 0.02);
    EXPECT_TRUE(button->enabled());
}

// One press, even a double one, leaves the stop once and gives the bus back; driving on out
// of the area takes the view away and the stop is ready for the next bus.
TEST_F(StationScene, TheExitHandsTheBusBackAndTheViewGoesOnceTheBusLeaves) {
    Start(0);
    ASSERT_TRUE(OpenStation());
    h->Seconds(0.7);
    Station& st = *station();
    Ref<Station> stRef(st);
    Dino* boarding = Waiting().front();
    Tap(boarding->entity());
    h->Seconds(1.5);
    ASSERT_EQ(boarding->_DinoType, Dino::DinoType::Person);

    Vec3 button = st._ExitButton->transform().position();
    Tap(button);
    h->Seconds(0.3);
    Tap(button);
    EXPECT_TRUE(st.m_isExitView);
    EXPECT_EQ(Heard("button_press"), 1);
    h->Seconds(1);
    EXPECT_NEAR(Scale(st._ExitButton), 0, 0.02);
    EXPECT_FALSE(boarding->m_PolCo->enabled()) << "riders are no longer handled";

    h->Seconds(2.5);
    EXPECT_EQ(bus->_ControlState(), CS::PlayerControl);
    EXPECT_TRUE(bus->_BusState() == BS::Idle || bus->_BusState() == BS::Brake) << "let go, it settles";
    EXPECT_FALSE(bus->body()->isKinematic());
    EXPECT_TRUE(bus->body()->simulated());
    EXPECT_TRUE(bus->GetComponent<Collider2D>()->enabled());
    EXPECT_TRUE(Gestures::enabled());
    EXPECT_TRUE(Camera::main()->GetComponent<CameraFollow>()->_isFollow);
    int seated = 0;
    for (const Ref<Dino>& d : bus->_DinoList) seated += d.get() == boarding;
    EXPECT_EQ(seated, 1) << "the new passenger rides on";

    Vec3 at = Camera::main()->WorldToScreenPoint(bus->transform().position() + Vec3{2.5f, 0, 0});
    h->Down(0, at.x, at.y);
    for (int i = 0; i < 400 && stRef; ++i) h->Frame();
    h->Up(0, at.x, at.y);
    h->Frames(2);
    EXPECT_FALSE(stRef) << "the view goes once the bus has left the area";
    EXPECT_FALSE(stop->m_EnterStation);
    EXPECT_EQ(boarding->entity().parent(), bus->_Seats[1]->_DinoPos.get());
}

// A finger that comes down while the bus pulls out of the stop, and stays down, drives the bus
// on once it is the child's again: nothing would tell the child to lift it and press again.
TEST_F(StationScene, AFingerHeldThroughTheExitDrivesTheBusOn) {
    Start(0);
    ASSERT_TRUE(OpenStation());
    h->Seconds(0.7);
    Tap(station()->_ExitButton->transform().position());
    h->Seconds(0.5);
    Vec3 at = Camera::main()->WorldToScreenPoint(bus->transform().position() + Vec3{3, 0, 0});
    h->Down(0, at.x, at.y);
    for (int i = 0; i < 5 * 50 && bus->_ControlState() != CS::PlayerControl; ++i) h->Frame();
    ASSERT_EQ(bus->_ControlState(), CS::PlayerControl);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), BS::Forword);
    const float x = bus->transform().position().x;
    h->Seconds(2);
    EXPECT_GT(bus->transform().position().x - x, 3) << "under way";
    h->Up(0, at.x, at.y);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), BS::Idle);
}

// At a stop the body stands out of the simulation, so its wheel joints hold nothing: a waiting
// dinosaur dragged low across both wheels leaves them where they stand, and they turn again
// once the bus drives on.
TEST_F(StationScene, ADinosaurDraggedAcrossTheWheelsLeavesThemOnTheBus) {
    Start(5);
    ASSERT_TRUE(OpenStation());
    h->Seconds(0.7);
    std::vector<Vec3> before;
    for (auto& w : bus->_Wheels) before.push_back(w->transform().position());
    ASSERT_EQ(before.size(), 2u);
    Dino* dragged = Waiting().front();
    Vec2 from = ScreenOf(Grip(dragged->entity()));
    h->Down(0, from.x, from.y);
    h->Frame();
    // Down to the back wheel, along both, and on past the front one, a little at a time.
    const Vec3 path[] = {before[0], before[1], before[1] + Vec3{2, 0, 0}};
    Vec2 at = from;
    for (const Vec3& stop : path) {
        const Vec2 to = ScreenOf(stop);
        for (int i = 1; i <= 20; ++i) {
            Vec2 p = at + (to - at) * (float(i) / 20);
            h->Move(0, p.x, p.y);
            h->Frame();
        }
        at = to;
    }
    h->Up(0, at.x, at.y);
    h->Seconds(1);
    for (size_t i = 0; i < before.size(); ++i) {
        const Vec3 now = bus->_Wheels[i]->transform().position();
        EXPECT_LT(Vec2::Distance({now.x, now.y}, {before[i].x, before[i].y}), 0.05f) << "wheel " << i << " was pushed";
    }

    const Vec3 button = station()->_ExitButton->transform().position();
    Tap(button);
    h->Seconds(0.3);
    Tap(button);
    h->Seconds(3.5);
    ASSERT_EQ(station()->_StationMode(), Station::StationMode::ExitStation);
    for (auto& w : bus->_Wheels) EXPECT_FALSE(w->GetComponent<Rigidbody2D>()->isKinematic());
}

// The hand hint shows over the first dinosaur at the first stop, and only once in an
// expedition: a bus that comes back to the stop gets a new view without it.
TEST_F(StationScene, TheHandHintShowsOncePerExpedition) {
    Start(0);
    ASSERT_TRUE(OpenStation());
    Station* first = station();
    ASSERT_TRUE(first->_FingerGuiding);
    EXPECT_TRUE(first->_FingerGuiding->activeSelf());
    EXPECT_TRUE(exp->_FirstShowFingerGuiding);
    Vec3 hint = first->_FingerGuiding->transform().position();
    bool overADinosaur = false;
    for (Dino* d : Waiting()) overADinosaur |= std::fabs(d->transform().position().x - hint.x) < 0.3f;
    EXPECT_TRUE(overADinosaur);

    h->Seconds(0.7);
    Tap(first->_ExitButton->transform().position());
    h->Seconds(3);
    Ref<Station> gone(*first);
    Vec2 at = ScreenOf(bus->transform().position() + Vec3{2.5f, 0, 0});
    h->Down(0, at.x, at.y);
    for (int i = 0; i < 400 && gone; ++i) h->Frame();
    h->Up(0, at.x, at.y);
    ASSERT_FALSE(gone);

    // Back before the mark: the stop takes the bus again.
    bus->transform().position({0, 1.1f, 0});
    bus->body()->velocity({0, 0});
    ASSERT_TRUE(OpenStation());
    EXPECT_NE(station(), nullptr);
    EXPECT_FALSE(station()->_FingerGuiding->activeSelf());
}

}  // namespace
}  // namespace sr::test
