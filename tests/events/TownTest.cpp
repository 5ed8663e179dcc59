// The town's traffic, balloons, bump props and treasures, each from its template on a road
// with the real bus driven by a finger.
#include <algorithm>
#include <cmath>
#include <string>

#include <SDL_image.h>

#include "EventRoad.h"
#include "TempDir.h"
#include "engine/render/Camera.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/app/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/collectibles/GiftBox.h"
#include "game/events/collectibles/JewelryEvent.h"
#include "game/events/collectibles/SuctionGoldBall.h"
#include "game/events/traffic/HaiYangQiuControl.h"
#include "game/events/traffic/OnClickShip.h"
#include "game/events/traffic/PropCar.h"
#include "game/events/traffic/QiQiu.h"
#include "game/events/traffic/Train.h"
#include "game/events/traffic/TrainEvent.h"
#include "game/menus/ConfirmView.h"

namespace sr::test {
namespace {

// Puts town templates on a road, starts the level with a chosen bus, and checks how each prop
// answers the bus or a finger. Place and Add come before Start; StartWith does both for a single
// template and hands back the component under test. After that DriveTo holds the finger and runs
// frames, while the assertions read the component's own fields, the sounds counted by Heard and
// the bus's control state. The back key tests go through AddBackKey, Start, AskBack and Answered
// in that order.
class Town : public EventRoad {
protected:
    template <class T>
    T* Find() const {
        return Scene::Get().FindObjectOfType<T>(true);
    }
    // The road with `path` placed at x, driven by bus `busId`: the T that template carries
    // (null, and a failure, when it has none).
    template <class T>
    T* StartWith(const std::string& path, float x, int busId, float settle = 2) {
        Place(path, x);
        Start(busId, 0, settle);
        // A fatal assertion inside Start only returns from Start itself, so it is checked here
        // before the scene is searched.
        if (HasFatalFailure()) return nullptr;
        T* found = Find<T>();
        // A fatal assertion cannot be used in a function that returns a value, so this only
        // records the failure. The caller still has to stop on null, as the tests do with
        // ASSERT_NE.
        if (!found) ADD_FAILURE() << path << " carries no such component";
        return found;
    }
    // A finger tapping the entity where the camera shows it, `times` times a frame apart.
    void TapOn(const Entity& e, int times = 1, Vec3 offset = {}) {
        // The screen point is worked out afresh for each tap, so a target that has begun to move
        // is still followed. The offset is in world units, added before the projection.
        for (int i = 0; i < times; ++i) h->Tap(ScreenOf(e.transform().position() + offset));
    }
    // Holds right until the bus passes x (the finger kept ahead of it) or time runs out.
    template <class F>
    void DriveTo(float x, double seconds, F each) {
        // The hold is cut into bursts of up to half a second, so 8 seconds means at most 16 of
        // them. The callback reports whether x has been reached. Running out of time is no failure
        // here, so the caller checks the position where it matters, and a bus already past x gets
        // no burst and no call of each.
        for (double t = 0; t < seconds && X() < x; t += 0.5) HoldRight(0.5, [&] {
                each();
                return X() >= x;
            });
    }
    void DriveTo(float x, double seconds) {
        DriveTo(x, seconds, [] {});
    }
    // The signed tilt from upright: a rotation of 350 degrees reads as -10, so tests can compare
    // its absolute value with a limit.
    float Angle() const { return DeltaAngle(0, bus().body()->rotation()); }
    // The expedition's back key and the UI root its question opens under (before Start).
    void AddBackKey() {
        Add(R"({"id": 1001, "name": "Back", "components": [{"type": "QuitApp", "_BackType": "EXP"}]})");
        Add(R"({"id": 1002, "name": "UI Root", "layer": "UI", "components": [{"type": "UIRoot"}]})");
    }
    // Presses the back key: the question it opens, time stopped under it.
    ConfirmView* AskBack() {
        h->Back();
        h->Frames(2);
        // This check does not stop the helper: the question is looked up and returned either way,
        // and the caller asserts that it is not null.
        EXPECT_EQ(Time::timeScale(), 0.f);
        return Find<ConfirmView>();
    }
    // Taps yes (back to the title) or no (carry on) on the question.
    void Answer(ConfirmView& view, bool yes) {
        Entity& button = yes ? *view.trueButton : *view.closeButton;
        Vec3 p = button.transform().position();
        float sx = 0, sy = 0;
        // The projection takes the button's own layer, because the question opens under the UI
        // root and not on the road like the targets of TapOn.
        ASSERT_TRUE(Engine::Get().worldToScreen(p.x, p.y, p.z, button.layer, sx, sy));
        h->Tap({sx, sy});
        h->Frames(2);
    }
    // Relies on the list of loads, so the back key tests call RecordLoads before they answer the
    // question.
    bool Loaded(const std::string& scene) const { return std::find(loads.begin(), loads.end(), scene) != loads.end(); }
    // Taps yes or no on the back key's question: yes must reach the title; true when the game
    // carries on.
    bool Answered(ConfirmView& view, bool yes) {
        Answer(view, yes);
        if (!yes) {
            EXPECT_EQ(Time::timeScale(), 1.f);
            return true;
        }
        // After a yes the title gets two seconds to load. The false returned below tells the
        // caller to skip its checks on the level, which has been left.
        h->Seconds(2);
        EXPECT_TRUE(Loaded("title"));
        return false;
    }
    // Frames until the van has bumped the bus (or is gone), at most eight seconds.
    void UntilBumped(const Ref<PropCar>& van) {
        // 400 frames at 50 a second. The van is tested before its flag because the Ref turns false
        // once the van is destroyed, and m_isHit must not be read after that.
        for (int i = 0; i < 50 * 8 && van && !van->m_isHit; ++i) h->Frame();
    }
};

// --- the boat ---

TEST_F(Town, ATapStormOnTheBoatSailsItOnceToItsLanding) {
    auto* boat = StartWith<OnClickShip>("Prefabs/Town/boat", 6, 2);
    ASSERT_NE(boat, nullptr);
    float from = boat->transform().position().x;
    // All twelve taps fall in the moment the boat sets off. The single parachute-open counted
    // below shows that only one of them started it.
    TapOn(boat->entity(), 12, {0, 0.5f, 0});
    EXPECT_EQ(boat->m_ShipState, OnClickShip::ShipState::Driving);
    h->Seconds(3);
    EXPECT_EQ(Heard("parachute-open"), 1);
    EXPECT_GT(boat->transform().position().x, from + 5) << "under sail";
    h->Seconds(4);
    // About seven seconds after the taps the run must be over. With the collider disabled as well,
    // the next five taps must neither move the boat nor sound the parachute again.
    EXPECT_FALSE(boat->m_Move) << "stopped at the landing";
    EXPECT_FALSE(boat->GetComponent<Collider2D>()->enabled());
    float stopped = boat->transform().position().x;
    TapOn(boat->entity(), 5);
    h->Seconds(1);
    EXPECT_FLOAT_EQ(boat->transform().position().x, stopped);
    EXPECT_EQ(Heard("parachute-open"), 1);
}

// --- the jewel box and the gift box ---

TEST_F(Town, ATapStormOnTheJewelBoxOpensItOnceAndOneTreasureReachesTheBus) {
    auto* box = StartWith<JewelryEvent>("Prefabs/Town/jewel_box", 5, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->_BoxState(), JewelryEvent::BoxState::Close);
    // Fifteen is odd, so a box that toggled on every tap would also end up open. The sound counts
    // tell the two apart: toggling would give eight opens and seven closes, not one and none.
    TapOn(box->entity(), 15, {0, 0.6f, 0});
    EXPECT_EQ(box->_BoxState(), JewelryEvent::BoxState::Open);
    EXPECT_EQ(Heard("box_open"), 1);
    EXPECT_EQ(Heard("box_close"), 0);
    h->Seconds(0.7);
    // The treasure hangs under the bus's _PropsTr while it flies, so the child count there is the
    // number still on its way.
    EXPECT_EQ(bus()._PropsTr->transform().childCount(), 1) << "one treasure on its way";
    h->Seconds(2);
    EXPECT_EQ(Heard("item_collect_1"), 1);
    EXPECT_EQ(bus()._PropsTr->transform().childCount(), 0) << "collected and gone";
    // Taps count again: the next closes, and one right after it is not heard.
    TapOn(box->entity(), 1, {0, 0.6f, 0});
    EXPECT_EQ(box->_BoxState(), JewelryEvent::BoxState::Close);
    // Three toggles from closed would leave the box open, so finding it still closed shows that
    // the taps were ignored.
    TapOn(box->entity(), 3, {0, 0.6f, 0});
    EXPECT_EQ(box->_BoxState(), JewelryEvent::BoxState::Close) << "within 0.5 s of closing";
    EXPECT_EQ(Heard("box_close"), 1);
}

TEST_F(Town, TheBusReachingTheJewelBoxOpensItAndTheTreasureFliesIn) {
    auto* box = StartWith<JewelryEvent>("Prefabs/Town/jewel_box", 10, 3);
    ASSERT_NE(box, nullptr);
    // The drive ends one unit short of the box at x = 10 and no finger touches the box, so only
    // the bus coming near can have opened it.
    DriveTo(9, 8);
    h->Seconds(0.3);
    EXPECT_EQ(box->_BoxState(), JewelryEvent::BoxState::Open);
    // Time for the treasure to fly to the bus and be collected.
    h->Seconds(2.5);
    EXPECT_EQ(Heard("item_collect_1"), 1);
}

TEST_F(Town, TheGiftBoxBurstsOnceForTheBusAndNotForTaps) {
    auto* gift = StartWith<GiftBox>("Prefabs/Town/gift_box", 14, 0);
    ASSERT_NE(gift, nullptr);
    // Ten taps straight on the box, while the bus is still far off, must leave it unopened.
    TapOn(*gift->_GiftBox, 10, {0, 0.7f, 0});
    h->Frames(5);
    EXPECT_TRUE(gift->_GiftBox->activeSelf()) << "a tap is not the bus";
    // Four units short of the gift at x = 14: near enough to change its animation. The second
    // drive then goes through it to x = 20.
    DriveTo(10, 8);
    EXPECT_EQ(gift->m_Ani->CurrentName(), "animation2") << "awake as the bus comes near";
    DriveTo(20, 8);
    // Only the inner _GiftBox entity is switched off. The GiftBox component lives on, which is why
    // its fields can still be read after the burst.
    EXPECT_FALSE(gift->_GiftBox->activeSelf());
    EXPECT_EQ(Heard("mud_splat_cake"), 1);
    h->Seconds(2.5);
    EXPECT_EQ(Heard("item_collect_1"), 1);
    EXPECT_EQ(bus()._PropsTr->transform().childCount(), 0);
    EXPECT_FALSE(gift->_ExplosionPs->activeSelf()) << "the burst is over";
}

// --- coins and the golden ball ---

TEST_F(Town, CoinsDrivenThroughTwiceAreCollectedOnce) {
    Place("Prefabs/Town/coins", 8);
    ASSERT_NO_FATAL_FAILURE(Start(2));
    // Collecting a coin destroys its entity. A Ref then reads as false, where a plain pointer
    // would be left dangling.
    std::vector<Ref<Entity>> coins;
    for (int k = 0; k < 5; ++k) coins.emplace_back(Scene::Get().Find("Coin" + std::to_string(k)));
    DriveTo(20, 8);
    h->Seconds(2);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(coins[size_t(k)]) << "coin " << k << " flew into the bus";
    EXPECT_EQ(bus()._PropsTr->transform().childCount(), 0);
    // How often the first pass sounds is left open, as long as it does at least once. The exact
    // count is kept to prove that the second pass adds nothing.
    const int heard = Heard("coin_magic");
    EXPECT_GE(heard, 1);
    // Sets the bus back before the coins at x = 8, a little above the road, with a second to drop
    // and settle before it drives through again.
    bus().transform().position({4, 1.2f, 0});
    h->Seconds(1);
    DriveTo(20, 8);
    EXPECT_EQ(Heard("coin_magic"), heard) << "nothing left to collect";
}

TEST_F(Town, TheGoldenBallFillsMarkByMarkAndFloatsAwayFull) {
    // The short settle of half a second lets the loop watch the ball from early on. The bus is not
    // driven in this test: the ball fills while frames simply pass.
    auto* ball = StartWith<SuctionGoldBall>("Prefabs/Town/gold_ball", 6, 4, 0.5);
    ASSERT_NE(ball, nullptr);
    bool tapped = false;
    // -1 means that star has not been seen lit. The loop stores the value of GoldNum in the first
    // frame the star is active.
    int marksAt[3] = {-1, -1, -1};
    for (int i = 0; i < 60 * 14 && !ball->m_Over; ++i) {
        h->Frame();
        for (int m = 0; m < 3; ++m)
            if (marksAt[m] < 0 && ball->_Stars[size_t(m)]->activeSelf()) marksAt[m] = ball->GoldNum;
        // The taps come once only, while the count is between 1 and 8, so that they land on a ball
        // that has something in it but is not yet full.
        if (!tapped && ball->GoldNum >= 1 && ball->GoldNum <= 8) {
            TapOn(ball->entity(), 3);
            tapped = true;
            EXPECT_FALSE(ball->m_Over) << "a tap part-filled is a sparkle, not the float-away";
        }
    }
    // Stars may land together in one frame, so a mark is seen within its band.
    EXPECT_GE(marksAt[0], 3);
    // The marks lie at 3, 6 and 9. If the count jumps from 2 to 4 in one frame, the first star is
    // seen at 4, which is still inside its band of 3 to 5.
    EXPECT_LE(marksAt[0], 5);
    EXPECT_GE(marksAt[1], 6);
    EXPECT_LE(marksAt[1], 8);
    // The third star has to light while GoldNum still holds the real count, since a finished ball
    // reads -1000.
    EXPECT_GE(marksAt[2], 9);
    EXPECT_TRUE(ball->m_Over);
    EXPECT_EQ(ball->GoldNum, -1000);
    EXPECT_EQ(Heard("coin"), 1);
    float y = ball->transform().position().y;
    h->Seconds(3);
    EXPECT_GT(ball->transform().position().y, y + 2) << "floated up";
    // A kinematic body is not moved by gravity, so the ball can rise while it shrinks to almost
    // nothing.
    EXPECT_TRUE(ball->GetComponent<Rigidbody2D>()->isKinematic());
    EXPECT_LT(ball->transform().localScale().x, 0.05f);
}

// Taps on a golden ball that holds `stars` (its stars held still): a burst for a tap on a ball
// part-filled, at most one a second, none on an empty one.
TEST_F(Town, TapsOnTheGoldenBallGiveAtMostOneBurstASecond) {
    struct Case {
        int stars;
        double gap;  // seconds between the two taps
        int bursts;
    };
    // On an empty ball even taps 1.5 s apart give nothing. With 4 stars, a second tap after 0.3 s
    // falls inside the one second limit and gives one burst in all, while one after 1.3 s gives
    // two. Eight stars still count as part-filled.
    const Case cases[] = {{0, 1.5, 0}, {4, 0.3, 1}, {4, 1.3, 2}, {8, 0.3, 1}};
    for (const Case& c : cases) {
        auto* ball = StartWith<SuctionGoldBall>("Prefabs/Town/gold_ball", 40, 1, 0.2);
        ASSERT_NE(ball, nullptr);
        // Without the ring no star can fly in, so GoldNum stays at the number set on the next
        // line. The last check of the case depends on that.
        Scene::Get().Find("StarRing")->SetActive(false);
        ball->GoldNum = c.stars;
        ball->transform().position({X() + 2, 3, 0});
        auto* body = ball->GetComponent<Rigidbody2D>();
        body->gravityScale(0);  // off its stand, held where the finger finds it
        // Switching gravity off does not stop a fall that has already begun, so the speed is
        // cleared too.
        body->velocity({0, 0});
        h->Seconds(0.5);
        // Bursts are gathered frame by frame as distinct entities, because one may be gone before
        // the case ends and a single count at the end would miss it. Refs stay valid to hold after
        // their entity is destroyed.
        std::vector<Ref<Entity>> seen;  // every burst made under the ball
        auto count = [&] {
            for (Transform* b : ball->_StarsPsPos->transform().children())
                if (std::find(seen.begin(), seen.end(), Ref<Entity>(b->entity())) == seen.end()) seen.emplace_back(b->entity());
        };
        TapOn(ball->entity());
        // At 50 frames a second a gap of 0.3 s is 15 frames and one of 1.3 s is 65.
        for (int i = 0; i < int(c.gap * 50); ++i) h->Frame(), count();
        TapOn(ball->entity());
        // Ten more frames let a burst from the second tap appear and be counted.
        for (int i = 0; i < 10; ++i) h->Frame(), count();
        EXPECT_EQ(int(seen.size()), c.bursts) << c.stars << " stars, " << c.gap << " s apart";
        EXPECT_FALSE(ball->m_Over) << c.stars;
        EXPECT_EQ(ball->GoldNum, c.stars);
    }
}

TEST_F(Town, FireworksPassedTwiceInAMomentPlayOnce) {
    Place("Prefabs/Town/fireworks", 8);
    ASSERT_NO_FATAL_FAILURE(Start(1));
    DriveTo(11, 8);
    // Puts the bus back before the fireworks at x = 8, so that the second pass follows the first
    // within moments.
    bus().transform().position({5, 1.2f, 0});
    h->Frames(5);
    DriveTo(11, 8);
    // Any of the three sounds may be the one played, so their sum is the number of times the
    // fireworks went off.
    int played = Heard("fireworks_1") + Heard("fireworks_2") + Heard("fireworks_3");
    EXPECT_EQ(played, 1);
}

// --- balloons ---

class BalloonsEveryBus : public Town, public ::testing::WithParamInterface<int> {};

TEST_P(BalloonsEveryBus, LiftTheBusOverTheStretchAndSetItDownOnItsWheels) {
    Place("Prefabs/Town/balloons", 12);
    Place("Prefabs/Town/balloon_exit", 24);
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    float highest = 0;
    // The height is sampled on every frame of the drive, because by x = 30 the bus is past the
    // exit at 24 and may already be coming down.
    DriveTo(30, 25, [&] { highest = std::max(highest, Y()); });
    EXPECT_GT(highest, 3) << "lifted";
    // Time to sink and come to rest before the checks that the lift is over: flag cleared, _Up
    // hidden, no balloon left on the bus.
    h->Seconds(4);
    EXPECT_FALSE(Mgr_Exp::Current()->_LiftUp);
    EXPECT_FALSE(bus()._Up->entity().activeSelf());
    EXPECT_EQ(bus()._QiQiuPos->transform().childCount(), 0) << "every balloon has gone";
    EXPECT_LT(std::abs(Angle()), 20) << "on its wheels";
    EXPECT_LT(Y(), 1.5f) << "down on the road";
    EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
    float x = X();
    // Control being handed back is not enough: the bus must also cover another eight units under
    // the finger.
    DriveTo(x + 8, 6);
    EXPECT_GT(X(), x + 8) << "drives on";
}

// Each bus id is a test of its own, so a failure names the bus that caused it.
INSTANTIATE_TEST_SUITE_P(Town, BalloonsEveryBus, ::testing::Values(0, 1, 2, 3, 4, 5));

TEST_F(Town, TheBackKeyWhileTheBalloonsHoldTheBusAsksAndCarriesOnOrEnds) {
    // The no pass plays on to the end of the stretch, and the yes pass ends at the title. Each
    // pass places its templates and back key anew and starts its own level.
    for (bool yes : {false, true}) {
        Place("Prefabs/Town/balloons", 10);
        Place("Prefabs/Town/balloon_exit", 24);
        AddBackKey();
        ASSERT_NO_FATAL_FAILURE(Start(2));
        RecordLoads();
        DriveTo(14, 10);
        // x = 14 lies between the balloons at 10 and the exit at 24, so the bus should still be in
        // the air when the back key is pressed.
        ASSERT_TRUE(Mgr_Exp::Current()->_LiftUp) << "the balloons have the bus";
        ConfirmView* view = AskBack();
        ASSERT_NE(view, nullptr);
        // The question stays open for a second before it is answered, with the bus hanging in
        // mid-air and time stopped.
        h->Seconds(1);
        if (!Answered(*view, yes)) continue;
        DriveTo(30, 20);
        h->Seconds(4);
        EXPECT_FALSE(Mgr_Exp::Current()->_LiftUp);
        EXPECT_LT(Y(), 1.5f);
        EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
    }
}

// --- traffic ---

TEST_F(Town, TheVanBumpsTheBusOnceAndIsGoneOffScreen) {
    Ref<PropCar> van(StartWith<PropCar>("Prefabs/Town/van", 10, 0));
    ASSERT_TRUE(van);
    // The entity is taken while the van still exists, since it can no longer be reached through
    // the component once both are gone.
    Ref<Entity> root(van->entity());
    DriveTo(30, 10);
    UntilBumped(van);
    // Fatal, because the checks on the van leaving mean nothing if it never reached the bus.
    ASSERT_EQ(Heard("player_hit"), 1) << "the van caught the bus";
    EXPECT_EQ(Heard("player_hit"), 1);
    EXPECT_EQ(Heard("cartoon_horn_4"), 1);
    h->Seconds(4);
    EXPECT_FALSE(root) << "gone once out of view";
    EXPECT_EQ(Heard("player_hit"), 1);
    EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
}

TEST_F(Town, TheBusReversingIntoTheVanIsBumpedOnceAndDrivesOn) {
    Ref<PropCar> van(StartWith<PropCar>("Prefabs/Town/van", 10, 5));
    ASSERT_TRUE(van);
    // Drives past the van's starting place at x = 10, so that the van comes up from behind.
    DriveTo(24, 10);
    // Back towards the oncoming van: the first touch brakes, the second reverses.
    Press(-kRight);
    h->Seconds(0.3);
    Lift();
    h->Seconds(0.6);
    // This finger stays down through the wait below, so the bus keeps backing until the bump.
    Press(-kRight);
    // The van is gone soon after its bump (out of view behind the bus).
    UntilBumped(van);
    Lift();
    EXPECT_EQ(Heard("player_hit"), 1) << "bumped";
    h->Seconds(3);
    EXPECT_EQ(Heard("player_hit"), 1);
    EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
    EXPECT_LT(std::abs(Angle()), 30);
    float x = X();
    DriveTo(x + 10, 8);
    EXPECT_GT(X(), x + 10);
}

TEST_F(Town, TheJeepsSpeedBoostEndsAtTheLevelsLimitsAfterEveryEntry) {
    auto* jeep = StartWith<PropCar>("Prefabs/Town/jeep", 20, 1);
    ASSERT_NE(jeep, nullptr);
    // The limits are noted before the bus meets the jeep, to compare with what it is left with
    // afterwards.
    const int max = bus()._MaxForwordSpeed, min = bus()._MaxBackSpeed;
    int most = max;
    DriveTo(60, 30, [&] { most = std::max(most, bus()._MaxForwordSpeed); });
    h->Seconds(3);
    // Exactly two above the limit, however often the bus enters the jeep's range. Boosts that
    // piled up would show as max + 4 or more.
    EXPECT_EQ(most, max + 2) << "following the jeep";
    EXPECT_GE(Heard("cartoon_horn_1"), 1);
    EXPECT_EQ(bus()._MaxForwordSpeed, max);
    EXPECT_EQ(bus()._MaxBackSpeed, min);
}

TEST_F(Town, TheHurryingCarFlingsTheBusForwardsAndHandsItBack) {
    Place("Prefabs/Town/hit_car", 10);
    ASSERT_NO_FATAL_FAILURE(Start(3));
    bool taken = false;
    float fastest = 0;
    DriveTo(14, 8, [&] {
        taken = taken || Control() == Bus::ControlState::SystemControl;
        fastest = std::max(fastest, Vx());
    });
    h->Seconds(0.3);
    // The hit may come just as the drive ends, so the bus is looked at once more after 0.3 s, in
    // addition to the frames sampled on the way.
    EXPECT_TRUE(taken || Control() == Bus::ControlState::SystemControl);
    h->Seconds(3.5);
    EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
    // The finger was lifted at about x = 14, so the rest of the way to 20 comes from the fling.
    EXPECT_GT(X(), 20) << "flung on";
    EXPECT_LT(std::abs(Angle()), 30);
}

TEST_F(Town, TheTrainRunsOncePerPassAndHonksOnceWhileBothAreSeen) {
    auto* crossing = StartWith<TrainEvent>("Prefabs/Town/train_crossing", 14, 2);
    ASSERT_NE(crossing, nullptr);
    Train& train = *crossing->_Train;
    DriveTo(8, 8);
    EXPECT_EQ(train._TrainState(), Train::TrainState::Driving);
    // m_Action is false while the train is on its run and true again when it has reached the stop,
    // which is what the loop below waits for.
    EXPECT_FALSE(crossing->m_Action);
    // The bus through the other trigger while it runs does not start it again.
    DriveTo(22, 8);
    EXPECT_EQ(train._TrainState(), Train::TrainState::Driving);
    // At most 1000 frames, 20 seconds, so a train that never arrives fails the next check and does
    // not hang the test.
    for (int i = 0; i < 50 * 20 && !crossing->m_Action; ++i) h->Frame();
    EXPECT_TRUE(crossing->m_Action) << "reached the stop";
    EXPECT_EQ(train._TrainState(), Train::TrainState::Brake);
    EXPECT_EQ(Heard("cartoon_train-horn"), 1);
    EXPECT_NEAR(train._BodyPos[0]->transform().position().x, train.m_OriginPos[0].x, 1e-3) << "back at its start";
}

TEST_F(Town, TheBackKeyWhileTheTrainCrossesStopsItUnderTheQuestionAndNoLetsItRunOn) {
    for (bool yes : {false, true}) {
        // The back key has to be added first, because StartWith also starts the level.
        AddBackKey();
        auto* crossing = StartWith<TrainEvent>("Prefabs/Town/train_crossing", 14, 0);
        ASSERT_NE(crossing, nullptr);
        RecordLoads();
        DriveTo(8, 8);
        h->Seconds(0.5);
        ASSERT_EQ(crossing->_Train->_TrainState(), Train::TrainState::Driving);
        ConfirmView* view = AskBack();
        ASSERT_NE(view, nullptr);
        // With time stopped the position must not change at all, so it is compared exactly,
        // without a tolerance.
        const Vec3 at = crossing->_Train->_BodyPos[0]->transform().position();
        h->Seconds(1);
        EXPECT_EQ(crossing->_Train->_BodyPos[0]->transform().position(), at) << "the train waits for the answer";
        if (!Answered(*view, yes)) continue;
        for (int i = 0; i < 50 * 10 && !crossing->m_Action; ++i) h->Frame();
        EXPECT_TRUE(crossing->m_Action) << "ran on to its stop";
        EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
    }
}

// --- bump props ---

TEST_F(Town, BumpPropsAnswerTheBus) {
    // The three props stand six units apart, so that one drive meets them one after another.
    Place("Prefabs/Town/crate", 6);
    Place("Prefabs/Town/sand", 12);
    Place("Prefabs/Town/bubble_machine", 18);
    ASSERT_NO_FATAL_FAILURE(Start(2));
    Ref<Entity> sand(Scene::Get().Find("Sand"));
    DriveTo(24, 12);
    h->Seconds(1);
    // Either of the two sounds will do, so the sum must be one. The bubbles are counted the same
    // way.
    EXPECT_EQ(Heard("hit_1") + Heard("hit_2"), 1) << "the crate";
    EXPECT_EQ(Heard("mud_splat_cake"), 1) << "the sand";
    EXPECT_FALSE(sand) << "the sand is gone after its splat";
    EXPECT_EQ(Heard("bubbles_pop_1") + Heard("bubbles_pop_2"), 1) << "the bubbles";
}

// --- the ball pit ---

// A low rim at x (from the pit's middle) that keeps the balls in and lets the bus roll over.
std::string Rim(int id, float x) {
    // The rim has no transform of its own: its x goes straight into the polygon's points, which
    // are relative to the parent pit. The sides climb 0.3 over a run of 0.5, leaving a flat top
    // 0.2 wide.
    auto at = [x](float dx) { return std::to_string(x + dx); };
    return ",\n  {\"id\": " + std::to_string(id) + ", \"name\": \"Rim\", \"parent\": 1090, \"tag\": \"Land\", \"components\": [{\"type\": " +
           "\"PolygonCollider2D\", \"points\": [[" + at(-0.6f) + ", 0], [" + at(-0.1f) + ", 0.3], [" + at(0.1f) + ", 0.3], [" + at(0.6f) + ", 0]]}]}";
}

// A pit of n balls beginning at x = 8, as a level entry would make it; where it ends.
float PitEnd(int n) { return 8 + 2 * (float(std::max(14, n / 5)) * 0.17f + 0.3f); }

// Lays the balls out in rows of n / 5, but at least 14. For 300 balls that is 60 to a row, a half
// width of 10.5, the middle at 18.5 and the end at 29. PitEnd repeats this arithmetic, so the two
// must be changed together.
std::string BallPit(int n) {
    std::string balls, list;
    const int perRow = std::max(14, n / 5);
    const float half = float(perRow) * 0.17f + 0.3f;
    const float mid = 8 + half;
    for (int i = 0; i < n; ++i) {
        int id = 1100 + i;
        // Balls stand 0.34 apart with a diameter of 0.32, so neighbours in a row start without
        // overlapping. Odd rows shift by half a step: with 60 to a row, ball 60 starts row 1 at x
        // = 8.47, y = 0.52.
        float x = mid - half + 0.3f + float(i % perRow) * 0.34f + (i / perRow % 2 ? 0.17f : 0.f);
        float y = 0.2f + float(i / perRow) * 0.32f;
        // Every ball follows another entity, hence the leading comma. Its position has mid taken
        // off because its parent, the pit, stands there.
        balls += ",\n  {\"id\": " + std::to_string(id) + ", \"name\": \"OceanBall\", \"parent\": 1090, \"transform\": {\"position\": [" +
                 std::to_string(x - mid) + ", " + std::to_string(y) + ", 0]}, \"components\": [{\"type\": \"Rigidbody2D\", \"mass\": 0.08, \"gravityScale\": 1.5}, " +
                 "{\"type\": \"CircleCollider2D\", \"radius\": 0.16}, {\"type\": \"SpriteRenderer\", \"sprite\": \"town/pit_ball\", \"sortingOrder\": 35}, " +
                 "{\"type\": \"OceanBall\", \"_Control\": {\"ref\": 1090}}]}";
        // The link goes both ways: the pit lists each ball by id, and each ball's _Control refers
        // back to 1090.
        list += std::string(list.empty() ? "" : ", ") + "{\"ref\": " + std::to_string(id) + "}";
    }
    // The result is a run of entities without enclosing brackets. Ids 1090 to 1092 go to the pit
    // and its rims and the balls begin at 1100, so they do not clash.
    return "{\"id\": 1090, \"name\": \"BallPit\", \"transform\": {\"position\": [" + std::to_string(mid) + ", 0, 0]}, \"components\": [{\"type\": \"HaiYangQiuControl\", \"_OceanBall\": [" + list + "]}]}" +
           Rim(1091, -half) + Rim(1092, half) + balls;
}

class BallPitSizes : public Town, public ::testing::WithParamInterface<int> {};

TEST_P(BallPitSizes, DissolvesOnceHoweverManyBallsTheBusHits) {
    const int n = GetParam();
    // Zero stands for the pit template itself; other values build a pit of that many balls.
    if (n == 0) Place("Prefabs/Town/ball_pit", 12);
    else Add(BallPit(n));
    ASSERT_NO_FATAL_FAILURE(Start(2));
    auto* pit = Find<HaiYangQiuControl>();
    ASSERT_NE(pit, nullptr);
    const size_t balls = pit->_OceanBall.size();
    ASSERT_GT(balls, 40u);
    // Four units past the far rim: x = 33 for 300 balls.
    const float end = n ? PitEnd(n) + 4 : 20;
    DriveTo(end, 25);
    EXPECT_GT(X(), end) << "through the pit";
    EXPECT_TRUE(pit->_Hit);
    EXPECT_GE(Heard("car_falldown_hit"), 1);
    h->Seconds(5);
    // The list keeps its entries after the balls are destroyed, and those Refs read as false, so
    // the sum counts the survivors.
    int left = 0;
    for (const Ref<Entity>& b : pit->_OceanBall) left += bool(b);
    EXPECT_EQ(left, 0) << "every ball faded and went";
    EXPECT_EQ(Control(), Bus::ControlState::PlayerControl);
}

INSTANTIATE_TEST_SUITE_P(Town, BallPitSizes, ::testing::Values(0, 300, 500));

// --- a picture ---

// A real frame of the town's props around the bus, on a tablet's and a phone's screen: the
// jewel box's purple and the gift box's blue are where the camera says they stand. Set
// SR_KEEP_SHOTS to a folder to keep the pictures.
TEST_F(Town, ThePropsAreDrawnWhereTheyStand) {
    const TempDir shots("town-shots");
    for (const Screen& screen : kScreens) {
        std::string file = std::string("town_") + screen.name + ".png";
        std::string path = (shots / file).string();
        // The options are set before Start so that the level runs at this screen's size and takes
        // its picture at 2.5 s.
        options = EngineHarness::PhysicsPaced(screen.w, screen.h);
        options.screenshots = {{2.5, path}};
        Place("Prefabs/Town/jewel_box", 3.5f);
        Place("Prefabs/Town/gift_box", 7);
        Place("Prefabs/Town/balloons", -3);
        Place("Prefabs/Town/coins", 1);
        Place("Prefabs/Town/boat", 2);
        ASSERT_NO_FATAL_FAILURE(Start(2, 0, 0.5));
        // A point on the coloured face, a little above where the box stands.
        Vec3 box = Find<JewelryEvent>()->transform().position() + Vec3{0, 0.3f, 0};
        Vec3 gift = Find<GiftBox>()->_GiftBox->transform().position() + Vec3{-0.5f, 0.3f, 0};
        // Together with the settle time this runs past the 2.5 s mark, so the picture has been
        // written before it is loaded. The bus is not driven, so the points below are projected
        // with the view still standing.
        h->Seconds(2.5);
        SDL_Surface* shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr) << file;
        // After this the bytes of a pixel are red, green, blue, alpha in that order, whatever
        // format the PNG was loaded in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        auto pixel = [&](Vec3 world) {
            Vec3 at = Camera::main()->WorldToScreenPoint(world);
            // Rows are stepped by pitch, not by width times four, because a surface may pad its
            // rows.
            return static_cast<uint8_t*>(rgba->pixels) + int(at.y) * rgba->pitch + int(at.x) * 4;
        };
        uint8_t* purple = pixel(box);
        // Loose bounds on each channel: enough to tell the box's purple from the background
        // without tying the test to an exact shade.
        EXPECT_GT(purple[0], 150) << file;
        EXPECT_LT(purple[1], 130) << file;
        EXPECT_GT(purple[2], 170) << file;
        uint8_t* blue = pixel(gift);
        EXPECT_LT(blue[0], 140) << file;
        EXPECT_GT(blue[2], 200) << file;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
        KeepShot(path, file);
    }
}

}  // namespace
}  // namespace sr::test
