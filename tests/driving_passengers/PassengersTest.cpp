// Handling dinosaurs at a stop, by real touches: a tap seats a waiting dinosaur, a drop
// beside the bus comes back on a platform, a drop on an occupied seat swaps, two never share
// a seat, the nearest free seat within reach is chosen, and nothing reacts while driving.
#include "StationFixture.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace sr::test {
namespace {

using DT = Dino::DinoType;
using DS = Dino::DinoState;

Vec3 Point(const Platform& p) { return p._DinoPos->transform().position(); }
// The middle of a seat's window (its trigger), where a child drops a dinosaur.
Vec3 Window(const Platform& p) {
    Vec2 a, b;
    if (!p._Collider || !p._Collider->Bounds(a, b)) return Point(p);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
}

class Passengers : public StationScene {
protected:
    void Open(EngineOptions o = EngineHarness::PhysicsPaced()) {
        Start(0, 0, 3, o);
        ASSERT_TRUE(OpenStation());
        ASSERT_EQ(Waiting().size(), 2u);
    }
    Platform& Seat(size_t i) const { return *bus->_Seats.at(i); }
    // The platform a waiting dinosaur stands on.
    static Platform* On(const Dino& d) { return d.SelfPlatform.get(); }
};

TEST_F(Passengers, ATapSeatsAWaitingDinosaurInTheFirstFreeSeat) {
    Open();
    Dino& d = *Waiting().front();
    Platform& from = *On(d);
    Tap(d.entity());
    EXPECT_EQ(Seat(1)._DinoID, Platform::kReserved) << "the seat is kept for it at once";
    EXPECT_TRUE(from.IsFree());
    EXPECT_NE(std::find(station()->_PlatformList.begin(), station()->_PlatformList.end(), from._PlatformID),
              station()->_PlatformList.end())
        << "its platform is free again";
    h->Seconds(1.2);
    EXPECT_EQ(Seat(1)._Dino.get(), &d);
    EXPECT_EQ(Seat(1)._DinoID, d._DinoID);
    EXPECT_EQ(d._DinoType, DT::Person);
    EXPECT_EQ(d._DinoState(), DS::CarInIdle);
    EXPECT_EQ(d.entity().parent(), Seat(1)._DinoPos.get());
    Vec3 local = d.transform().localPosition();
    EXPECT_LT(std::fabs(local.x) + std::fabs(local.y), 0.01f) << "snapped onto the seat point";
    EXPECT_NEAR(d.transform().localScale().x, 1, 0.01f) << "at the seat point's size, not the cloud's";
    EXPECT_NEAR(d.transform().localScale().y, 1, 0.01f);
    EXPECT_TRUE(d.m_PolCo->enabled());
    EXPECT_FALSE(d.m_CirCo->enabled());
    EXPECT_EQ(Heard("menu_select_1"), 1);
    EXPECT_EQ(Heard("simple-confirm-button"), 1);
}

// Dropped beside the bus, out of reach of every free seat: it jumps off, falls out of sight
// and comes back, a fresh copy, on a free platform of the stop.
TEST_F(Passengers, ADinosaurDroppedBesideTheBusComesBackOnAPlatform) {
    Open(EngineHarness::PhysicsPaced(1792, 768));  // a phone's wide screen leaves room beside the bus
    Dino* d = Waiting().front();
    int id = d->_DinoID;
    Ref<Dino> old(*d);
    Vec3 beside = bus->_Body->transform().position() + Vec3{3.2f, -0.4f, 0};
    ASSERT_GT(std::hypot(beside.x - Point(Seat(1)).x, beside.y - Point(Seat(1)).y), 3.f);
    Drag(d->entity(), beside);
    h->Frames(2);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->_DinoState(), DS::JumpOut);
    EXPECT_FALSE(old->body()->isKinematic()) << "it falls";
    EXPECT_EQ(Heard("slide_up"), 1);
    h->Seconds(4);
    EXPECT_FALSE(old) << "the one that fell is gone";
    EXPECT_EQ(DinosWithId(id), 1);
    Dino* back = nullptr;
    for (Dino* w : Waiting())
        if (w->_DinoID == id) back = w;
    ASSERT_NE(back, nullptr) << "dino_" << id << " waits on a platform again";
    EXPECT_EQ(back->_DinoState(), DS::HeadIdle);
    EXPECT_EQ(back->_Station.get(), station());
    for (const Ref<Platform>& s : bus->_Seats) EXPECT_NE(s->_DinoID, id) << "and in no seat";
}

// Dropped on the occupied driver's seat, a waiting dinosaur takes it; the driver jumps out
// and comes back on a platform.
TEST_F(Passengers, ADropOnAnOccupiedSeatSwapsWithItsRider) {
    Open();
    Ref<Dino> driver = Seat(0)._Dino;
    ASSERT_TRUE(driver);
    int driverId = driver->_DinoID;
    Dino& d = *Waiting().front();
    Drag(d.entity(), Window(Seat(0)));
    h->Seconds(1.2);
    EXPECT_EQ(Seat(0)._Dino.get(), &d);
    EXPECT_EQ(d._DinoType, DT::Person);
    EXPECT_EQ(Seat(0)._DinoPos->transform().localPosition(), bus->_DriverPos[size_t(d._DinoID)])
        << "the seat point fits the new driver";
    h->Seconds(4);
    EXPECT_FALSE(driver);
    EXPECT_EQ(DinosWithId(driverId), 1);
    bool waiting = false;
    for (Dino* w : Waiting()) waiting |= w->_DinoID == driverId;
    EXPECT_TRUE(waiting) << "the old driver waits on a platform";
}

// Reservations: with one seat left, two quick taps seat only the first; the second dinosaur
// stays and wiggles. A drop on a seat another dinosaur is on its way to jumps out instead.
TEST_F(Passengers, TwoDinosaursNeverShareASeat) {
    Open();
    for (size_t i = 2; i < bus->_Seats.size(); ++i) Seat(i)._DinoID = Platform::kReserved;
    Dino& a = *Waiting()[0];
    Dino& b = *Waiting()[1];
    Tap(a.entity());
    Tap(b.entity());
    EXPECT_EQ(b._DinoType, DT::Head);
    EXPECT_EQ(b._DinoAni->CurrentName(0), "dianjixiaoguo");
    h->Seconds(1.5);
    EXPECT_EQ(Seat(1)._Dino.get(), &a);
    EXPECT_EQ(b._DinoType, DT::Head);
    EXPECT_EQ(b.entity().parent(), On(b)->_DinoPos.get());

}

TEST_F(Passengers, ADropOnASeatAnotherIsJumpingToJumpsOffAndComesBack) {
    Open();
    for (size_t i = 2; i < bus->_Seats.size(); ++i) Seat(i)._DinoID = Platform::kReserved;
    Dino& a = *Waiting()[0];
    Ref<Dino> b(*Waiting()[1]);
    int bId = b->_DinoID;
    Tap(a.entity());
    ASSERT_EQ(Seat(1)._DinoID, Platform::kReserved);
    Drag(b->entity(), Window(Seat(1)));
    h->Frames(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->_DinoState(), DS::JumpOut);
    h->Seconds(4);
    EXPECT_EQ(Seat(1)._Dino.get(), &a);
    EXPECT_EQ(Seat(1)._DinoID, a._DinoID);
    EXPECT_EQ(DinosWithId(bId), 1);
    bool back = false;
    for (Dino* w : Waiting()) back |= w->_DinoID == bId;
    EXPECT_TRUE(back);
}

// The seat choice after a drop: the nearest of the first three free seats, seat 0 only when
// strictly nearest, seat 2 on a tie with seat 1, and nothing farther than 3 units.
TEST_F(Passengers, AutoSelectSeatTakesTheNearestFreeSeatWithinReach) {
    struct Case {
        const char* what;
        bool freeDriver;
        float dx, dy;   // from the midpoint of two seats (see `between`): along the bus, across it
        int between[2];
        int expect;     // seat index, or -1: jumps out
    };
    const Case cases[] = {
        {"2.5 above seat 1", false, 0, 2.5f, {1, 1}, 1},
        {"3.5 above seat 1", false, 0, 3.5f, {1, 1}, -1},
        {"equal to seats 1 and 2", false, 0, 0.4f, {1, 2}, 2},
        {"equal to seats 0 and 1", true, 0, 0.4f, {0, 1}, 1},
        {"nearer seat 0", true, 0.1f, 0.4f, {0, 1}, 0},
    };
    Open();
    Dino* driver = Seat(0)._Dino.get();
    driver->entity().transform().SetParent(nullptr, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < bus->_Seats.size(); ++i)
            if (Seat(i)._Dino.get() != driver) {
                Seat(i)._Dino.reset();
                Seat(i)._DinoID = Platform::kFree;
            }
        Seat(0)._Dino = c.freeDriver ? nullptr : driver;
        Seat(0)._DinoID = c.freeDriver ? Platform::kFree : driver->_DinoID;
        ASSERT_FALSE(Waiting().empty());
        Dino& d = *Waiting().front();
        d.RefreshPlatformData();
        d.transform().SetParent(nullptr, true);
        Vec3 a = Point(Seat(size_t(c.between[0]))), b = Point(Seat(size_t(c.between[1])));
        // Across the line through the two seats, so the bus's slight tilt keeps a tie a tie.
        float ux = 1, uy = 0;
        if (float len = std::hypot(b.x - a.x, b.y - a.y); len > 1e-4f) ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        if (ux < 0) ux = -ux, uy = -uy;
        Vec3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
        d.transform().position(Vec3{mid.x + ux * c.dx - uy * c.dy, mid.y + uy * c.dx + ux * c.dy, 0});
        int id = d._DinoID;
        Ref<Dino> dref(d);
        d.AutoSelectSeat();
        h->Frames(2);
        if (c.expect < 0) {
            // Out of reach it jumps off (and, out of the picture up there, is replaced at once).
            EXPECT_TRUE(!dref || dref->_DinoState() == DS::JumpOut);
            for (const Ref<Platform>& s : bus->_Seats) EXPECT_NE(s->_DinoID, Platform::kReserved);
            h->Seconds(4);
            EXPECT_EQ(DinosWithId(id), 1);
            continue;
        }
        EXPECT_EQ(Seat(size_t(c.expect))._DinoID, Platform::kReserved);
        h->Seconds(1.2);
        EXPECT_EQ(Seat(size_t(c.expect))._Dino.get(), &d);
        // Back on a platform for the next case.
        d.transform().SetParent(nullptr, true);
        Platform* p = FreePlatform();
        ASSERT_NE(p, nullptr);
        d.transform().SetParent(&p->_DinoPos->transform(), false);
        d.transform().localPosition({0, 0, 0});
        d._DinoType = DT::Head;
        d.SelfPlatform = p;
        d.Init();
        std::erase(station()->_PlatformList, p->_PlatformID);
    }
}

// Out of the picture for a moment while seated (or waiting), a dinosaur stays where it is and
// is drawn in its place again once it is back in view.
TEST_F(Passengers, ARiderOutOfViewForAMomentStaysAndIsDrawnAgain) {
    Open();
    Dino& rider = *Seat(0)._Dino;
    Dino& waiting = *Waiting().front();
    Transform& cam = Camera::main()->transform();
    Vec3 at = cam.position();
    cam.position(at + Vec3{100, 0, 0});
    h->Frames(3);
    cam.position(at);
    h->Frames(3);
    EXPECT_EQ(Seat(0)._Dino.get(), &rider);
    EXPECT_EQ(rider._DinoAni->renderer()->sortingOrder, 50);
    EXPECT_EQ(waiting._DinoType, DT::Head);
    EXPECT_EQ(waiting._DinoAni->renderer()->sortingOrder, 30);
    EXPECT_EQ(DinosWithId(waiting._DinoID), 1) << "a waiting one is not replaced";
}

// Where to drop: while a waiting dinosaur is held, every free seat glows; while a rider is
// held, every free cloud; nothing glows once it is let go.
TEST_F(Passengers, FreePlacesGlowWhileADinosaurIsHeld) {
    Open();
    auto rings = [] {
        std::vector<Entity*> out;
        Scene::Get().ForEachEntity([&out](Entity& e) {
            if (e.name == "DropRing" && !e.destroying()) out.push_back(&e);
        }, false);
        return out;
    };
    auto hold = [&](Dino& d, Vec3 to) {
        Vec2 a = ScreenOf(Grip(d.entity())), b = ScreenOf(to);
        h->Down(0, a.x, a.y);
        h->Frame();
        for (int i = 1; i <= 6; ++i) {
            h->Move(0, a.x + (b.x - a.x) * i / 6, a.y + (b.y - a.y) * i / 6);
            h->Frame();
        }
        return b;
    };
    Dino& waiting = *Waiting().front();
    Vec2 at = hold(waiting, waiting.transform().position() + Vec3{0.5f, -0.6f, 0});
    size_t freeSeats = 0;
    for (const Ref<Platform>& s : bus->_Seats) freeSeats += s->IsFree();
    auto lit = rings();
    EXPECT_EQ(lit.size(), freeSeats);
    for (Entity* r : lit) {
        Platform* on = r->parent()->parent()->GetComponent<Platform>();
        ASSERT_NE(on, nullptr);
        EXPECT_TRUE(on->entity().CompareTag("Seat"));
    }
    h->Up(0, at.x, at.y);
    h->Frames(2);
    EXPECT_TRUE(rings().empty());

    h->Seconds(3);
    Dino& rider = *Seat(0)._Dino;
    at = hold(rider, rider.transform().position() + Vec3{0, 0.8f, 0});
    size_t freeClouds = 0;
    for (const Ref<Platform>& p : station()->_Platforms) freeClouds += p->IsFree();
    EXPECT_EQ(rings().size(), freeClouds);
    h->Up(0, at.x, at.y);
    h->Frames(2);
    EXPECT_TRUE(rings().empty());
}

// While the child drives, waiting and seated dinosaurs ignore taps and drags.
TEST_F(Passengers, NothingReactsWhileTheBusIsDriven) {
    Open();
    bus->_ControlState(Bus::ControlState::PlayerControl);
    Dino& d = *Waiting().front();
    Platform& from = *On(d);
    Tap(d.entity());
    h->Seconds(1);
    EXPECT_EQ(d._DinoType, DT::Head);
    EXPECT_EQ(On(d), &from);
    Drag(d.entity(), Window(Seat(1)));
    h->Seconds(1);
    EXPECT_EQ(d.entity().parent(), from._DinoPos.get());
    Vec3 local = d.transform().localPosition();
    EXPECT_LT(std::fabs(local.x) + std::fabs(local.y), 0.01f) << "back where it stood";
    EXPECT_TRUE(Seat(1).IsFree());
    EXPECT_EQ(Heard("dino_drag_" + std::to_string(d._DinoID)), 0);
}

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

// A toddler's hands all over the stop: taps, drags and several fingers at once, at random.
// Afterwards every dinosaur is in one place at most, no seat or platform holds two, nothing
// was logged as an error, and the stop still lets the bus go.
TEST_F(StationScene, RandomTouchesLeaveEveryDinosaurInOnePlace) {
    Start(0);
    ASSERT_TRUE(OpenStation());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
    bool down[3] = {};
    for (int frame = 0; frame < 1500; ++frame) {
        int finger = int(rng() % 3);
        float px = x(rng), py = y(rng);
        switch (rng() % 4) {
            case 0: if (!down[finger]) h->Down(finger, px, py), down[finger] = true; break;
            case 1: if (down[finger]) h->Move(finger, px, py); break;
            case 2: if (down[finger]) h->Up(finger, px, py), down[finger] = false; break;
            default: break;
        }
        h->Frame();
        if (station() && station()->m_isExitView) break;  // the button was hit: the stop is over
    }
    for (int f = 0; f < 3; ++f)
        if (down[f]) h->Up(f, 0, 0);
    h->Seconds(5);
    std::vector<Platform*> places;
    for (const Ref<Platform>& s : bus->_Seats) places.push_back(s.get());
    if (station())
        for (const Ref<Platform>& p : station()->_Platforms) places.push_back(p.get());
    for (Dino* d : Scene::Get().FindObjectsOfType<Dino>()) {
        int holders = 0;
        for (Platform* p : places) holders += p->_Dino.get() == d;
        EXPECT_LE(holders, 1) << "dino_" << d->_DinoID;
    }
    for (Platform* p : places) {
        if (p->_Dino) {
            EXPECT_EQ(p->_DinoID, p->_Dino->_DinoID) << p->entity().name;
        }
    }
    EXPECT_EQ(h->CountLog(LogLevel::Error), 0);
    if (station() && !station()->m_isExitView) {
        if (bus->_Seats[0]->IsFree() && !Waiting().empty()) {
            Tap(Waiting().front()->entity());
            h->Seconds(1.5);
        }
        ASSERT_FALSE(bus->_Seats[0]->IsFree());
        h->Seconds(1);
        Tap(station()->_ExitButton->transform().position());
    }
    h->Seconds(3);
    EXPECT_EQ(bus->_ControlState(), Bus::ControlState::PlayerControl);
}

}  // namespace
}  // namespace sr::test
