// The lollipop bitten by the seats that pass through it, and a platform's collider that is on
// exactly while the platform is free.
#include <gtest/gtest.h>

#include "SeatedDino.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/driving/Dino.h"
#include "game/driving/EatLolly.h"
#include "game/driving/Platform.h"

namespace sr::test {
namespace {

// Moves a seat in and out of a lollipop's trigger and checks what each pass does to the picture,
// the bite count, the crumbs and the rider; a separate test follows a platform's collider as its
// occupant number changes. The seat's _DinoID steers both: it tells an empty seat from a reserved
// or occupied one. The rider must be seated and past its first reaction pause before a pass can
// show it eating, and the passes build on each other, as the lollipop keeps its bites.
class Lolly : public GameTest {
protected:
    void SetUp() override {
        Boot();
        // At x = -5 the seat is clear of the lollipop: its trigger reaches 0.3 to each side, the
        // lollipop's 0.9 * 0.75 / 2, about 0.34. At x = 0 they overlap.
        h->LoadScene(R"({"entities":[
          {"id":1,"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]},
          {"id":2,"name":"Lollipop","transform":{"position":[0,0,0],"scale":[0.75,0.75,1]},"components":[
            {"type":"SpriteRenderer","sprite":"meadow/lolly_0"},
            {"type":"BoxCollider2D","isTrigger":true,"size":[0.9,4]},
            {"type":"EatLolly","_Lolly":["meadow/lolly_0","meadow/lolly_1","meadow/lolly_2","meadow/lolly_3"],
             "_LollyEfects":[{"ref":3},{"ref":4},{"ref":5}]}]},
          {"id":3,"name":"Crumbs0","parent":2,"active":false,"transform":{"position":[0,2,0]},"components":[
            {"type":"SpriteRenderer","sprite":"meadow/crumb"},
            {"type":"TweenPosition","from":[0,2,0],"to":[0,3,0],"duration":0.6}]},
          {"id":4,"name":"Crumbs1","parent":2,"active":false,"transform":{"position":[0,2,0]},"components":[
            {"type":"SpriteRenderer","sprite":"meadow/crumb"},
            {"type":"TweenPosition","from":[0,2,0],"to":[0,3,0],"duration":0.6}]},
          {"id":5,"name":"Crumbs2","parent":2,"active":false,"components":[{"type":"SpriteRenderer","sprite":"meadow/crumb"}]},
          {"id":6,"name":"Seat","tag":"Seat","transform":{"position":[-5,0,0]},"components":[
            {"type":"Rigidbody2D","bodyType":"Kinematic"},
            {"type":"BoxCollider2D","isTrigger":true,"size":[0.6,0.6]},
            {"type":"Platform","_PlatformID":1,"_DinoPos":{"ref":7}}]},
          {"id":7,"name":"DinoPos","parent":6}]})");
        lolly = Scene::Get().FindObjectOfType<EatLolly>();
        seat = Scene::Get().FindObjectOfType<Platform>();
        rider = SeatPassenger(*seat, "dino_5");
        ASSERT_NE(rider, nullptr);
        h->Seconds(3.1);  // past the first reaction pause
    }
    // The seat rolls through the lollipop holding `dinoID` (kFree: empty, kReserved: on its way).
    void Pass(int dinoID) {
        // Only the number changes; the rider stays in place. A pass with kFree thus shows that the
        // number decides, not the dinosaur sitting there.
        seat->_DinoID = dinoID;
        seat->transform().position({0, 0, 0});
        h->Frames(3);
        // The seat has to leave again, with frames for physics to notice, or the next pass would
        // not count as a new entry.
        seat->transform().position({-5, 0, 0});
        h->Frames(3);
    }
    std::string Showing() const { return lolly->GetComponent<SpriteRenderer>()->spriteName(); }
    EatLolly* lolly = nullptr;
    Platform* seat = nullptr;
    Dino* rider = nullptr;
};

// Four pictures allow three bites; an empty seat passes without one, a reserved seat bites.
TEST_F(Lolly, FourPicturesMakeThreeBitesAndEmptySeatsPassBy) {
    Pass(Platform::kFree);
    EXPECT_EQ(lolly->m_EatNum, 0);
    EXPECT_EQ(Showing(), "meadow/lolly_0");

    Pass(rider->_DinoID);
    EXPECT_EQ(lolly->m_EatNum, 1) << "one bite, though the bite's shake resizes the trigger";
    EXPECT_EQ(Showing(), "meadow/lolly_1");
    EXPECT_EQ(rider->_DinoState(), Dino::DinoState::Eat);
    // The crumbs start inactive, so they are looked up in a way that finds them either way;
    // whether the bite switched them on is checked below.
    Entity* crumbs = Scene::Get().FindIncludingInactive("Crumbs0");
    ASSERT_NE(crumbs, nullptr);
    EXPECT_TRUE(crumbs->activeSelf());
    EXPECT_EQ(crumbs->parent(), nullptr) << "freed from the shaking lollipop";
    h->Seconds(0.3);
    // Its flight, authored in the lollipop's space, goes on in the same place in the world.
    float y = crumbs->transform().position().y;
    // The tween runs from 2 to 3 in a parent scaled by 0.75 at the origin, which is 1.5 to 2.25 in
    // the world. Halfway through its 0.6 s, crumbs that lost the scale when freed would be near
    // 2.5 and fail the upper bound.
    EXPECT_GT(y, 0.75f * 2 - 0.01f);
    EXPECT_LT(y, 0.75f * 3 + 0.01f);
    // Taken while the crumbs still exist: the plain pointer must not be used once they are
    // destroyed, whereas the Ref then tests false.
    Ref<Entity> gone(*crumbs);
    h->Seconds(1);
    EXPECT_FALSE(gone) << "each bite's crumbs go after a second";

    Pass(Platform::kReserved);
    EXPECT_EQ(Showing(), "meadow/lolly_2");
    h->Seconds(1.1);
    Pass(rider->_DinoID);
    EXPECT_EQ(Showing(), "meadow/lolly_3");
    EXPECT_EQ(lolly->m_EatNum, 3);
    // Waits out the reaction pause, so that an unchanged state after the next pass means there was
    // no bite, not a refused reaction.
    h->Seconds(3.1);
    Dino::DinoState before = rider->_DinoState();
    Pass(rider->_DinoID);
    EXPECT_EQ(Showing(), "meadow/lolly_3") << "eaten up";
    EXPECT_EQ(rider->_DinoState(), before) << "nothing left to bite";
    EXPECT_EQ(h->CountLog(LogLevel::Error), 0);
}

// Runs on a bare harness without the fixture, so it resets the App itself before and after. The
// checks are EXPECTs, which let the closing reset run even when one fails.
TEST(PlatformCollider, OnExactlyWhileFreeOnceChecked) {
    App::ResetForTests();
    EngineHarness h;
    h.LoadScene(R"({"entities":[{"id":1,"name":"Pad","tag":"Platform","components":[
        {"type":"CircleCollider2D","isTrigger":true,"radius":0.5},{"type":"Platform","_PlatformID":1}]}]})");
    Platform* p = Scene::Get().FindObjectOfType<Platform>();
    // Stands for any occupant: a number that is neither kFree nor kReserved.
    p->_DinoID = 3;
    h.Frame();
    EXPECT_TRUE(p->_Collider->enabled()) << "unchecked, it is left alone";
    p->_CheckCollider = true;
    h.Frame();
    EXPECT_FALSE(p->_Collider->enabled());
    // A seat promised to a dinosaur still on its way counts as taken.
    p->_DinoID = Platform::kReserved;
    h.Frame();
    EXPECT_FALSE(p->_Collider->enabled());
    // The flag is not set again here: once on, the check keeps following _DinoID and also turns
    // the collider back on.
    p->_DinoID = Platform::kFree;
    h.Frame();
    EXPECT_TRUE(p->_Collider->enabled());
    App::ResetForTests();
}

}  // namespace
}  // namespace sr::test
