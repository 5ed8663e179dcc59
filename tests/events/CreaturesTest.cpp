// The creatures along the road with the real bus: the honeycomb whose bees chase the bus until
// the horn sends them home; birds; the octopus and its ink; the fish; the cotton-candy creature.
#include <algorithm>
#include <cmath>

#include "EventRoad.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/anim/Animator.h"
#include "game/events/creatures/Bees.h"
#include "engine/tween/TweenPosition.h"
#include "game/events/creatures/BirdPoo.h"
#include "game/events/creatures/BigFish.h"
#include "game/events/creatures/Birds.h"
#include "game/events/creatures/SmallFish.h"
#include "engine/render/SpriteRenderer.h"
#include "game/events/creatures/CottonCandy.h"
#include "game/events/creatures/Octopus.h"
#include "engine/render/Camera.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "game/events/creatures/Cellular.h"

namespace sr::test {
namespace {

// Drives the real bus into each creature's area and checks what the creature does, from its first
// reaction to its return to rest. The tests place templates under a name first, then call Start,
// and only then look the creature up in the scene. HoldRight drives until its condition holds or
// its time is up, so the asserts after it tell which of the two happened. This fixture adds a nest
// for the bee tests and counts its bees through the Refs the nest keeps.
class BeeRoad : public EventRoad {
protected:
    // Null until StartWithComb has run; Settled and Alive read through it without a check, so they
    // are only for tests that began that way.
    Cellular* comb = nullptr;
    void StartWithComb(float x) {
        Place("Prefabs/Road/honeycomb", x, "Honeycomb");
        // A fatal assertion leaves only the function it stands in, so the helper passes the
        // failure on here and its callers wrap the helper in the same macro.
        ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
        Entity* e = Scene::Get().Find("Honeycomb");
        ASSERT_NE(e, nullptr);
        comb = e->GetComponentInChildren<Cellular>();
        ASSERT_NE(comb, nullptr);
    }
    // A bee counts as riding when its parent is the bus's body. Refs to bees already destroyed
    // test false and are passed over.
    int Settled() const {
        int n = 0;
        for (const Ref<Bees>& b : comb->m_Bees)
            if (b && b->transform().parent() == &bus()._Body->transform()) ++n;
        return n;
    }
    int Alive() const {
        int n = 0;
        for (const Ref<Bees>& b : comb->m_Bees) n += b ? 1 : 0;
        return n;
    }
    int Horns() const { return Heard("cartoon_horn_4"); }
};

TEST_F(BeeRoad, TheHornWithNoNestSoundsAndNothingElseHappens) {
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    // Makes sure that no nest is known to the bus, so the horn is tried with nobody to send home.
    ASSERT_FALSE(bus().m_Cellular);
    bus().ShowHorn();
    h->Seconds(0.6);
    bus().SoundHorn();
    // Both calls fall in one showing of the horn, so a single sound is expected from the two.
    bus().SoundHorn();  // once per episode
    h->Seconds(1.5);
    EXPECT_EQ(Horns(), 1);
    HoldRight(2);
    EXPECT_GT(X(), 3) << "the bus still drives";
}

TEST_F(BeeRoad, KnockingTheCombSendsEightBeesThatRideTheBusUntilTheHornSendsThemHome) {
    ASSERT_NO_FATAL_FAILURE(StartWithComb(14));
    auto* combBody = comb->GetComponent<Rigidbody2D>();
    // The nest switches its collider off when it is knocked, which makes that the sign to stop
    // driving; 6 s is the limit if the bus never gets there.
    HoldRight(6, [&] { return !comb->m_Collider->enabled(); });
    ASSERT_FALSE(comb->m_Collider->enabled()) << "the bus knocked the comb";
    EXPECT_TRUE(bus().m_Cellular);
    EXPECT_GT(combBody->velocity().x, 0) << "hit from the left, pushed toward +x";
    HoldRight(3);
    EXPECT_EQ(Alive(), Cellular::kAttackBees);
    EXPECT_GT(Settled(), Cellular::kAttackBees / 2) << "the bees caught up and ride along";
    // Nobody presses: the horn shows 5 s after the first bee's release and sounds 4 s later.
    int horns = Horns();
    // The 3 s drive and these 7 s make about 10 s since the knock, just past the 5 + 4 = 9 s at
    // which the horn sounds by itself.
    h->Seconds(7);
    EXPECT_EQ(Horns(), horns + 1);
    h->Seconds(1.5);
    EXPECT_FALSE(bus().m_Cellular) << "the bus forgets the nest once it has sent it home";
    // Each attacking bee has a timer of its own, so a count still one higher shows that the later
    // timers did not sound the horn again.
    EXPECT_EQ(Horns(), horns + 1) << "the other bees' timers find the horn sounded";
    h->Seconds(5);
    EXPECT_EQ(Alive(), 0) << "home and gone";
    EXPECT_TRUE(comb->m_Collider->enabled()) << "ready for the next bus";
    // These are the nest's resident bees, held apart from the attackers in m_Bees: the attackers
    // are gone by now, while each of these must still exist.
    for (const Ref<Bees>& b : comb->_Beess) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->_State(), Bees::State::Idle);
        EXPECT_FLOAT_EQ(b->_Reaportime, 2) << "the idle bees calm down again";
    }
    HoldRight(2);
    EXPECT_GT(Vx(), 1) << "the bus drives on";
}

TEST_F(BeeRoad, AChildPressingTheShownHornSendsTheBeesHomeAtOnceAndTheTimersStayQuiet) {
    ASSERT_NO_FATAL_FAILURE(StartWithComb(14));
    HoldRight(6, [&] { return !comb->m_Collider->enabled(); });
    ASSERT_FALSE(comb->m_Collider->enabled());
    // Falls between the horn's showing at 5 s and its own sounding at 9 s, so the sound that
    // follows can only come from the press.
    h->Seconds(6);  // the horn is shown 5 s after the first bee's release
    int horns = Horns();
    Press(0);  // on the bus
    Lift();
    h->Seconds(0.5);
    EXPECT_EQ(Horns(), horns + 1);
    h->Seconds(1.5);
    EXPECT_FALSE(bus().m_Cellular);
    // Carries the test well beyond the 9 s mark, where an uncancelled timer would have added a
    // second sound.
    h->Seconds(6);
    EXPECT_EQ(Horns(), horns + 1) << "pressed once, sounded once";
    EXPECT_EQ(Alive(), 0);
}

TEST_F(BeeRoad, TheCombIsPushedAwayFromTheSideTheBusComesFrom) {
    struct Case {
        const char* name;
        float x;
        float sign;
    } cases[] = {{"AheadComb", 7, 1}, {"BehindComb", -7, -1}};
    for (const Case& c : cases) Place("Prefabs/Road/honeycomb", c.x, c.name);
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* busCollider = bus().entity().GetComponent<Collider2D>();
    ASSERT_TRUE(busCollider && busCollider->entity().CompareTag("Bus"));
    for (const Case& c : cases) {
        auto* nest = Scene::Get().Find(c.name)->GetComponentInChildren<Cellular>();
        ASSERT_TRUE(nest->m_Collider->enabled()) << "out of the bus's reach";
        // The trigger is called by hand with the bus's real collider, so both sides are tested
        // without driving to either comb.
        nest->OnTriggerEnter2D(*busCollider);
        h->Seconds(0.1);
        EXPECT_GT(nest->GetComponent<Rigidbody2D>()->velocity().x * c.sign, 0) << c.name;
        EXPECT_FALSE(nest->m_Collider->enabled()) << "no second attack until the bees are home";
    }
}

// --- birds ---

TEST_F(EventRoad, ABirdFliesUpAsTheBusComesAndSettlesBackOnEveryPass) {
    Place("Prefabs/Road/birds", 14, "Birds");
    Place("Prefabs/Road/birds", 40, "GoneBird");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* birds = Scene::Get().Find("Birds")->GetComponent<Birds>();
    ASSERT_TRUE(birds && birds->_Bird && birds->m_BirdAni);
    Entity& bird = *birds->_Bird;
    // Both spots are noted before anything moves, as the later checks need the perch and the
    // raised position to compare with.
    const Vec3 sat = bird.transform().localPosition();
    const Vec3 raised = birds->_Target->transform().localPosition();
    auto* gone = Scene::Get().Find("GoneBird")->GetComponent<Birds>();
    Destroy(gone->_Bird.get());  // the second bird has flown for good: its area does nothing
    int flaps = Heard("wing_flaps");
    // One unit of height is enough to show that the take-off has begun; the pause further down
    // lets the bird finish its flight.
    HoldRight(6, [&] { return bird.transform().localPosition().y > sat.y + 1; });
    EXPECT_EQ(birds->m_BirdAni->currentState(), "Bird_Up");
    EXPECT_EQ(Heard("wing_flaps"), flaps + 1);
    h->Seconds(0.6);
    EXPECT_NEAR(bird.transform().localPosition().y, raised.y, 0.01f);
    HoldRight(8, [&] { return X() > 50; });
    ASSERT_GT(X(), 45) << "past both areas";
    h->Seconds(0.6);
    EXPECT_NEAR(bird.transform().localPosition().y, sat.y, 0.01f) << "back on its spot";
    // One flap in all: settling back adds no sound, and neither does the area at 40 whose bird was
    // destroyed.
    EXPECT_EQ(Heard("wing_flaps"), flaps + 1) << "the gone bird makes no sound";
}

TEST_F(EventRoad, ABirdTakesOffDropsAMessOnTheViewThatFadesAndDoesItOnlyOnce) {
    Place("Prefabs/Road/bird_poo", 14, "BirdPoo");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* poo = Scene::Get().Find("BirdPoo")->GetComponent<BirdPoo>();
    ASSERT_TRUE(poo && poo->_Bird && poo->_BirdPoo && poo->m_BirdTP);
    Entity& mess = *poo->_BirdPoo;
    int spits = Heard("spit");
    // The mess becomes active only at the end of the take-off, so waiting for it covers the whole
    // flight.
    HoldRight(6, [&] { return mess.activeSelf(); });
    ASSERT_TRUE(mess.activeSelf()) << "the take-off ended with the mess";
    EXPECT_FALSE(poo->_Trigger) << "once only";
    EXPECT_EQ(mess.transform().parent(), &Camera::main()->transform()) << "on the view";
    EXPECT_EQ(Heard("spit"), spits + 1);
    // By now the colour is fully transparent; the object itself is checked a second later, when it
    // must be switched off as well.
    h->Seconds(2.2);
    EXPECT_FLOAT_EQ(mess.GetComponent<SpriteRenderer>()->color.a, 0) << "faded away";
    h->Seconds(1);
    EXPECT_FALSE(mess.activeSelf());
    EXPECT_FALSE(poo->_Bird->activeSelf()) << "the bird has flown";
    EXPECT_EQ(Heard("spit"), spits + 1) << "the fly-off does not drop another";
}

// --- the octopus ---

TEST_F(EventRoad, TheOctopusRisesSquirtsInkOverTheViewAndSinksWhenTheBusHasGone) {
    Place("Prefabs/Road/octopus", 16, "Octopus");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* octopus = Scene::Get().Find("Octopus")->GetComponent<Octopus>();
    ASSERT_TRUE(octopus && octopus->_Oct && octopus->_Inkjet && octopus->m_InkAni);
    Entity& oct = *octopus->_Oct;
    Entity& ink = *octopus->_Inkjet;
    // The resting depth inside the pool. Rising takes the octopus 4.5 up to -3, and at the end it
    // must be back at this exact value.
    EXPECT_FLOAT_EQ(oct.transform().localPosition().y, -7.5f);
    int ups = Heard("mouse_up");
    HoldRight(6, [&] { return Heard("mouse_up") > ups; });
    ASSERT_EQ(Heard("mouse_up"), ups + 1) << "the bus came into its pool's area";
    Lift();
    h->Seconds(0.8);
    EXPECT_FLOAT_EQ(oct.transform().localPosition().y, -3) << "risen";
    EXPECT_TRUE(ink.activeSelf());
    EXPECT_EQ(ink.transform().parent(), &Camera::main()->transform()) << "the ink covers the view";
    // About 1.8 s after the rise began the ink animation is still playing; the next wait brings it
    // to about 3 s, when the ink must be gone.
    h->Seconds(1);
    EXPECT_EQ(octopus->m_InkAni->currentState(), "Inkjet");
    h->Seconds(1.2);
    EXPECT_FALSE(ink.activeSelf()) << "run off";
    // The ink was hung on the camera for the squirt and has to return to its own parent
    // afterwards, or it would go on travelling with the view.
    EXPECT_EQ(ink.transform().parent(), &octopus->_InkjectPar->transform());
    HoldRight(8, [&] { return X() > 30; });
    ASSERT_GT(X(), 24);
    h->Seconds(0.6);
    EXPECT_FLOAT_EQ(oct.transform().localPosition().y, -7.5f) << "sunk again";
}

// --- the fish ---

TEST_F(EventRoad, TheBigFishRoamsItsBoundsAtLeastThreeAtATimeWithItsSchoolAround) {
    Place("Prefabs/Road/fish_school", 4, "School");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* big = Scene::Get().Find("School")->GetComponentInChildren<BigFish>();
    ASSERT_TRUE(big && big->_TargetGo);
    // The small margin absorbs float rounding at the ends of the random range.
    EXPECT_GE(big->m_RandomValue, 1.0f - 1e-4f);
    EXPECT_LE(big->m_RandomValue, 1.3f + 1e-4f);
    for (const Ref<SmallFish>& s : big->_SmallFishs) {
        ASSERT_TRUE(s);
        EXPECT_GE(s->m_RandomValue, 0.3f - 1e-4f);
        EXPECT_LE(s->m_RandomValue, 0.7f + 1e-4f);
    }
    for (int swim = 0; swim < 40; ++swim) {
        // x alternates with swim % 2 and y changes with swim % 3, so six swims visit all four
        // corners: swim 0 starts at (-14.5, -1.8), swim 1 at (11.5, 1.8).
        const Vec3 before{swim % 2 ? 11.5f : -14.5f, swim % 3 ? 1.8f : -1.8f, 0};  // near a corner
        big->transform().localPosition(before);
        big->RandomPos();
        float dx = big->_Target.x - before.x, dy = big->_Target.y - before.y;
        // Part of the allowed area lies closer than 3 to each of these corners, so repeated draws
        // would show up a target that ignored the minimum distance.
        EXPECT_GE(std::sqrt(dx * dx + dy * dy), 3) << swim;
        EXPECT_TRUE(big->_Target.x >= -15 && big->_Target.x <= 12 && big->_Target.y >= -2 && big->_Target.y <= 2);
        EXPECT_EQ(big->_TargetGo->transform().localPosition(), big->_Target);
        // The fish faces the way it will swim: Right only when the target's x is greater than the
        // starting x.
        EXPECT_EQ(big->_Dir(), big->_Target.x > before.x ? BigFish::Direction::Right : BigFish::Direction::Left);
    }
    h->Seconds(1);
    const Vec3 goal = big->_TargetGo->transform().localPosition();
    for (const Ref<SmallFish>& s : big->_SmallFishs) {
        float dx = s->m_Target.x - goal.x, dy = s->m_Target.y - goal.y;
        // Each axis is checked on its own, by size and not by sign. With the goal at (0, 0), a
        // target of (1.5, -1.2) passes, while (0.5, 1.5) fails on x.
        EXPECT_TRUE(std::abs(dx) >= 1 - 1e-4f && std::abs(dx) <= 1.9f + 1e-4f && std::abs(dy) >= 1 - 1e-4f &&
                    std::abs(dy) <= 1.9f + 1e-4f)
            << "a small fish swims near the big one's goal: " << dx << ", " << dy;
    }
}

// --- the cotton-candy creature ---

TEST_F(EventRoad, CottonCandyBouncesTheBusOnceBurstsOnTheSecondHitAndPuffsUpOutOfView) {
    Place("Prefabs/Road/cotton_candy", 12, "Candy");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* candy = Scene::Get().Find("Candy")->GetComponent<CottonCandy>();
    ASSERT_TRUE(candy && candy->m_CottonCandySkeletonAni && candy->m_CottonCandyCo);
    EXPECT_EQ(candy->_CottonCandyState(), CottonCandy::CottonCandyState::Idle);
    EXPECT_EQ(candy->m_CottonCandySkeletonAni->CurrentName(), "huxi");
    float slowest = 0;
    HoldRight(15, [&] {
        // Samples the speed only between the first and second hit, so the lowest value belongs to
        // the first bounce. Starting from 0, it stays 0 if the bus never moves backwards.
        if (candy->m_HitCount == 1) slowest = std::min(slowest, Vx());
        return candy->m_Rest;
    });
    ASSERT_TRUE(candy->m_Rest) << "a child holding right gets through: hits " << candy->m_HitCount << " at x " << X();
    EXPECT_LT(slowest, 0) << "the first hit bounced the bus back";
    EXPECT_GT(slowest, -6) << "gently";
    EXPECT_EQ(candy->m_HitCount, 2);
    EXPECT_EQ(candy->_CottonCandyState(), CottonCandy::CottonCandyState::Hit);
    EXPECT_EQ(candy->m_CottonCandySkeletonAni->CurrentName(), "sankai");
    EXPECT_FLOAT_EQ(candy->_CottonCandyRobotePs->emissionRate, 0);
    EXPECT_FALSE(candy->m_CottonCandyCo->enabled());
    EXPECT_GE(Heard("stone_hit"), 2);
    HoldRight(10, [&] { return X() > 60; });
    ASSERT_GT(X(), 40) << "the bus drives on through";
    // Leaving the view is noticed during a frame, so one more is run before the reset is checked.
    h->Frame();
    EXPECT_FALSE(candy->m_Rest) << "out of view it puffs up again";
    // With the count back at 0 and the collider on, the next bus meets a fresh creature.
    EXPECT_EQ(candy->m_HitCount, 0);
    EXPECT_TRUE(candy->m_CottonCandyCo->enabled());
    EXPECT_FLOAT_EQ(candy->_CottonCandyRobotePs->emissionRate, 2);
    EXPECT_EQ(candy->m_CottonCandySkeletonAni->CurrentName(), "huxi");
}

TEST_F(EventRoad, CottonCandyHitFirstFromTheRightBurstsAtOnce) {
    // Behind the starting point, so the bus reaches it in reverse and touches its right side
    // first.
    Place("Prefabs/Road/cotton_candy", -9, "Candy");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* candy = Scene::Get().Find("Candy")->GetComponent<CottonCandy>();
    ASSERT_NE(candy, nullptr);
    Press(-kRight);
    // HoldRight presses only to the right, so this test holds the opposite side itself, with its
    // own 10 s limit in case no hit comes.
    const double end = Time::unscaledTimeD() + 10;
    while (Time::unscaledTimeD() < end && candy->m_HitCount == 0) h->Frame();
    Lift();
    EXPECT_EQ(candy->m_HitCount, 1);
    // One hit is enough from this side, where the approach from the left needed two.
    EXPECT_TRUE(candy->m_Rest);
    EXPECT_EQ(candy->m_CottonCandySkeletonAni->CurrentName(), "sankai");
}

}  // namespace
}  // namespace sr::test
