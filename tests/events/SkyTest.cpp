// The sky's pieces on a road with the real bus: the meteor shower and its pool of shooting
// stars, big stars that burst, background stars, the dusk overlay and drifting clouds.
#include <algorithm>
#include <cmath>

#include "EventRoad.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAlpha.h"
#include "game/events/sky/ChangeSkyColor.h"
#include "game/events/sky/CloudSmartMove.h"
#include "game/events/sky/MeteorShower.h"
#include "game/events/sky/ShootStar.h"
#include "game/events/sky/Stars.h"
#include "game/events/sky/StarsEvent.h"

namespace sr::test {
namespace {

class Sky : public EventRoad {
protected:
    template <class T>
    T* Find(const std::string& name) const {
        // Null if the entity is missing or if it lacks the component on itself; children are not
        // searched.
        Entity* e = Scene::Get().Find(name);
        return e ? e->GetComponent<T>() : nullptr;
    }
    // A shower hangs 14 above the road at x.
    void Shower(float x, const std::string& more = "") {
        // The extra text goes in as it stands after the "at" object, so it must begin with its own
        // comma.
        Add(R"({"template": "Prefabs/Sky/meteor_shower", "name": "Shower", "at": {"x": )" + std::to_string(x) +
            R"(, "y": 14})" + more + "}");
    }
    // Holds right until the bus passes x.
    void DriveTo(float x, double seconds) {
        // Running out of time is no failure here, so a test that depends on the distance has to
        // check X() itself.
        HoldRight(seconds, [&] { return X() > x; });
    }
};

// --- meteor shower ---

TEST_F(Sky, TheMeteorPoolStaysBoundedHoweverLongTheBusWaitsUnderIt) {
    Shower(40);
    ASSERT_NO_FATAL_FAILURE(Start(0, 20));
    auto* shower = Find<MeteorShower>("Shower");
    ASSERT_NE(shower, nullptr);
    DriveTo(38, 10);
    ASSERT_GT(X(), 30) << "under the shower";
    h->Seconds(5);
    // The pool size after 5 s under the shower is the baseline for the minute that follows.
    const size_t warm = shower->_StarLists.size();
    EXPECT_GE(warm, 2u) << "stars are flying";
    size_t most = warm;
    int flying = 0;
    for (int i = 0; i < 50 * 60; ++i) {
        h->Frame();
        most = std::max(most, shower->_StarLists.size());
        // One sample a second at 50 frames a second gives 60 samples, so a total above 60 means
        // more than one star in flight on average. An enabled collider marks a star as flying.
        if (i % 50 == 0)
            for (const Ref<ShootStar>& s : shower->_StarLists) flying += s->m_Collider2D->enabled() ? 1 : 0;
    }
    EXPECT_LE(most, size_t(shower->_MaxStars));
    // The second bound is relative: a pool of 6 after warming up may reach 8 at most, however high
    // _MaxStars is.
    EXPECT_LE(most, warm + 2) << "a warm pool reuses its stars";
    EXPECT_GT(flying, 60) << "and keeps them flying";
    // Every star ends its flight at the stop: none is lost below the road.
    for (const Ref<ShootStar>& s : shower->_StarLists) EXPECT_GT(s->transform().position().y, -4);
}

TEST_F(Sky, StarsFlyAwayFromTheSideTheBusCameInByAndBurstOnIt) {
    Shower(40);
    ASSERT_NO_FATAL_FAILURE(Start(3, 15));
    auto* shower = Find<MeteorShower>("Shower");
    DriveTo(30, 10);
    h->Seconds(0.3);
    EXPECT_TRUE(shower->m_Left) << "in from the left: stars fly toward -x";
    int flying = 0;
    for (const Ref<ShootStar>& s : shower->_StarLists) {
        // Pooled stars that are not flying have no direction to check. The count afterwards makes
        // sure the loop tested at least one star.
        if (!s->m_Collider2D->enabled()) continue;
        ++flying;
        EXPECT_LT(s->GetComponent<Rigidbody2D>()->velocity().x, 0);
    }
    EXPECT_GT(flying, 0);
    int hits = 0;
    for (int i = 0; i < 50 * 30; ++i) {
        h->Frame();
        // A burst may sound as any of the three clips, so their counts are added, and the loop
        // ends at the first one heard.
        hits = Heard("magic-hit-1") + Heard("magic-hit-2") + Heard("magic-hit-3");
        if (hits > 0) break;
    }
    EXPECT_GT(hits, 0) << "a star burst on the bus in 30 s";
    // Out of the shower: no more stars.
    DriveTo(75, 15);
    h->Seconds(1);
    // An unchanged size alone could also come from a pool reusing its stars, so the check on the
    // repeating call is what shows that the shower has stopped.
    const size_t n = shower->_StarLists.size();
    h->Seconds(5);
    EXPECT_EQ(shower->_StarLists.size(), n);
    EXPECT_FALSE(shower->IsInvoking("ShootingStar"));
}

TEST_F(Sky, AShowerWithAMissingStarTemplateLogsAndStops) {
    Shower(40, R"(, "set": {"MeteorShower._StarPre": "Prefabs/Sky/no_such_star"})");
    // Starting at 30, where the test above already finds the bus inside a shower hung at 40, needs
    // no driving.
    ASSERT_NO_FATAL_FAILURE(Start(0, 30));
    h->Seconds(2);
    auto* shower = Find<MeteorShower>("Shower");
    EXPECT_TRUE(shower->_StarLists.empty());
    EXPECT_FALSE(shower->IsInvoking("ShootingStar"));
    EXPECT_TRUE(h->LogContains("no_such_star"));
}

// --- big star ---

TEST_F(Sky, ABigStarTouchedBurstsOnceAndIsGone) {
    Place("Prefabs/Sky/big_star", 30, "Big");
    ASSERT_NO_FATAL_FAILURE(Start(2, 20));
    // Held by Ref because the star is destroyed during the test: the Ref then turns false, where a
    // plain pointer would dangle.
    Ref<Entity> star(*Scene::Get().Find("Big"));
    DriveTo(34, 10);
    ASSERT_TRUE(star);
    // Right after the touch the entity still exists, with its own sprite hidden and its small
    // stars shown; it is gone only by the check at the end.
    EXPECT_TRUE(star->FindChild("SmallStars")->activeSelf());
    EXPECT_FALSE(star->GetComponent<SpriteRenderer>()->enabled());
    const int once = Heard("magic-hit-1") + Heard("magic-hit-2");
    EXPECT_EQ(once, 1);
    // Back through it and forwards again before it goes: still one burst.
    bus().transform().position({26, 1.2f, 0});
    h->Seconds(0.3);
    DriveTo(34, 10);
    // Both clips are counted from the start of the scene, so a second burst would make this 2.
    EXPECT_EQ(Heard("magic-hit-1") + Heard("magic-hit-2"), 1);
    h->Seconds(3);
    EXPECT_FALSE(star);
}

// --- background star ---

TEST_F(Sky, ABackgroundStarOutOfViewStillHasItsFirstTwoTurnsThenRests) {
    // Far behind the camera's view: never visible.
    Add(R"({"template": "Prefabs/Sky/bg_star", "name": "Far", "at": {"x": 300, "y": 10}})");
    // The bus stays at 0 while the star sits at 300, so the camera that follows the bus never gets
    // near it.
    ASSERT_NO_FATAL_FAILURE(Start(0, 0));
    auto* star = Find<StarsEvent>("Far");
    ASSERT_NE(star, nullptr);
    ASSERT_NE(star->_StarsTA, nullptr);
    h->Seconds(25);
    EXPECT_EQ(star->m, 2);
    // Adds speed and distance from the starting x, so a star that has moved passes even if it is
    // momentarily still.
    EXPECT_GT(std::abs(star->GetComponent<Rigidbody2D>()->velocity().x) + std::abs(star->transform().position().x - 300), 0);
    h->Seconds(12);
    EXPECT_EQ(star->m, 2) << "no turn out of view";
    EXPECT_FALSE(star->_StarsTA->enabled()) << "its flashing switched off";
}

// --- dusk overlay ---

TEST_F(Sky, TheDuskShowsRightOfItsMarkerAndGoesLeftOfIt) {
    // Starts fully transparent, so the alpha of 1 read later must come from passing the marker.
    Add(R"({"id": 1200, "name": "Dusk", "transform": {"position": [0, 0, 5]}, "components": [{"type": "SpriteRenderer", "sprite": "sky/dusk", "color": [1, 1, 1, 0]}]})");
    Place("Prefabs/Sky/sky_change", 30, "Marker", R"({"ChangeSkyColor._Sky": {"ref": 1200}})");
    ASSERT_NO_FATAL_FAILURE(Start(1, 20));
    // Looked up afresh on each call, since the overlay's entry has no TweenAlpha of its own; one
    // must have been added by the time the bus is past the marker.
    auto alpha = [&] { return Scene::Get().Find("Dusk")->GetComponent<TweenAlpha>(); };
    DriveTo(36, 10);
    h->Seconds(1.5);
    ASSERT_NE(alpha(), nullptr);
    EXPECT_NEAR(alpha()->value(), 1, 1e-3);
    // Backing out to the left hides it again.
    Press(-kRight);
    // The first touch on the left only brakes the bus; it takes a second one, after a lift, to
    // reverse it.
    h->Seconds(0.3);
    Lift();
    h->Seconds(0.3);
    Press(-kRight);
    // Backs up for at most 8 s, stopping 6 left of the marker at 30. The later X() check shows
    // that the bus really did cross back.
    for (int i = 0; i < 50 * 8 && X() > 24; ++i) h->Frame();
    Lift();
    h->Seconds(1.5);
    EXPECT_LT(X(), 28);
    EXPECT_NEAR(alpha()->value(), 0, 1e-3);
}

// --- drifting clouds ---

TEST_F(Sky, DriftingCloudsStayInTheirBandAroundTheCameraAsTheBusDrives) {
    for (int i = 0; i < 4; ++i)
        Add(R"({"template": "Prefabs/Sky/cloud_drift", "name": "Cloud)" + std::to_string(i) + R"(", "at": {"x": )" +
            std::to_string(i * 15) + R"(, "y": 8}})");
    ASSERT_NO_FATAL_FAILURE(Start(4, 0));
    auto* cloud = Find<CloudSmartMove>("Cloud0");
    ASSERT_NE(cloud, nullptr);
    const float band = cloud->_MoveWidth;
    // The band is 80 wide on a 4:3 screen and grows with the aspect: at 16:9 it is 80 / 1.333 *
    // 1.778, about 106.7.
    EXPECT_NEAR(band, 80.f / (4.f / 3.f) * Camera::main()->aspect(), 1e-3);
    DriveTo(200, 40);
    EXPECT_GT(X(), 150);
    h->Seconds(3.5);  // any cloud hidden on its wrap is back
    // The limits are measured from where the camera is now, far from where the clouds were placed
    // at 0, 15, 30 and 45, so a cloud that had not kept up would fail.
    const Vec3 c = Camera::main()->transform().position();
    for (int i = 0; i < 4; ++i) {
        auto* k = Find<CloudSmartMove>("Cloud" + std::to_string(i));
        // Half the band to either side, with 0.5 to spare: at 4:3 a cloud may be up to 40.5 from
        // the camera.
        EXPECT_LE(std::abs(k->transform().position().x - c.x), band / 2 + 0.5f) << i;
        EXPECT_GE(k->transform().position().y - c.y, 5 - 0.01f) << i;
        EXPECT_LE(k->transform().position().y - c.y, 11 + 0.01f) << i;
    }
}

}  // namespace
}  // namespace sr::test
