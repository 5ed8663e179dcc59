// Snow and rain on the road with the real bus: snowballs dropped around it and from a fixed
// spot, pooled and bounded; single snowballs and lumps that burst on it; marks on the ground;
// the weather switches; the ball rain.
#include <algorithm>
#include <set>

#include "EventRoad.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/events/DropPool.h"
#include "game/events/weather/HitSnow.h"
#include "game/events/weather/InitSnow.h"
#include "game/events/weather/OceanRain.h"
#include "game/events/weather/RandomDropSnow.h"
#include "game/events/weather/ShowSprite.h"
#include "game/events/weather/SnowBall.h"
#include "game/events/weather/SnowStop.h"
#include "game/events/weather/TestSnow.h"
#include "game/events/weather/WeatherSwitch.h"

namespace sr::test {
namespace {

// Drives the real bus through placed weather objects and checks their pools, timers, sounds and
// fades. A test first places its objects, then calls Start, then moves time on by frames or
// seconds and reads the components' fields directly. Objects have to be placed before Start,
// because components look up the bus or an emitter as the scene starts. The two plain TEST cases
// need no road: they check the static rules for where snow falls and which rate a switch gives.
class SnowRoad : public EventRoad {
protected:
    // A missing entity is reported here, but an entity without the component gives null with no
    // failure, so callers check the pointer themselves. EXPECT is used because a fatal ASSERT
    // cannot stand in a function that returns a value.
    template <class T>
    T* Get(const std::string& name) const {
        Entity* e = Scene::Get().Find(name);
        EXPECT_NE(e, nullptr) << name;
        return e ? e->GetComponentInChildren<T>(true) : nullptr;
    }
    // Adds both clips, since a burst may play either. The count runs on, so tests note it
    // beforehand and compare.
    int Smashes() const { return Heard("snow_ball_smash_1") + Heard("snow_ball_smash_2"); }
    // A ball has three states: falling, burst but still waiting, and free for reuse. The flag
    // alone cannot tell the first two apart, so the collider must also be enabled. m_Co is tested
    // before it is used.
    static bool Falling(const TestSnow& s) { return !s._isRestore && s.m_Co && s.m_Co->enabled(); }
};

// --- snow around the bus ---

TEST(RandomDropSnowRule, DropsFallWhereTheBusIsHeading) {
    struct Case {
        Bus::BusState state;
        std::set<int> offsets;
    } cases[] = {
        {Bus::BusState::Idle, {-20, -15, -10, -5, 0, 5, 10, 15, 20}},
        {Bus::BusState::Brake, {-20, -15, -10, -5, 0, 5, 10, 15, 20}},
        {Bus::BusState::Forword, {0, 4, 8, 12, 16, 20}},
        {Bus::BusState::Back, {-20, -16, -12, -8, -4, 0, 4}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most nine offsets, 2000 draws make a missed value practically impossible if they
        // are about equally likely. Comparing whole sets then catches both a missing offset and an
        // unexpected one.
        for (int i = 0; i < 2000; ++i) seen.insert(RandomDropSnow::RandX(int(c.state)));
        EXPECT_EQ(seen, c.offsets) << "state " << int(c.state);
    }
}

TEST_F(SnowRoad, SnowFallsAroundAStandingBusAndBurstsOnBusAndRoad) {
    Place("Prefabs/Road/snowfall", 10, "Snowfall");
    // A fatal failure inside Start only returns from Start; this wrapper ends the test as well, so
    // nothing below runs on a half-built road.
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* drop = Get<RandomDropSnow>("Snowfall");
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->m_Bus) << "the bus is fetched on start";
    EXPECT_TRUE(drop->IsInvoking("DownSnow")) << "the bus stands inside the snowy area";
    int before = Smashes();
    h->Seconds(6);
    ASSERT_FALSE(drop->_SnowList.empty());
    int bursts = 0;
    for (const Ref<TestSnow>& s : drop->_SnowList) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->transform().parent(), &drop->transform()) << "the balls are the dropper's children";
        // Counts balls that have burst and wait as well as those already free again.
        if (!Falling(*s)) ++bursts;
    }
    EXPECT_GT(bursts, 0) << "balls burst on the ground or the bus";
    EXPECT_GT(Smashes(), before) << "balls bursting in view are heard";
    // About twelve drops in six seconds; a landed ball is free after 1 s and reused.
    EXPECT_LT(drop->_SnowList.size(), 12u);
    EXPECT_NEAR(X(), 0, 1.5f) << "snow never shoves the bus away";
}

TEST_F(SnowRoad, LeavingTheAreaStopsTheSnowAndBallsInTheAirStillLand) {
    Place("Prefabs/Road/snowfall", -10, "Snowfall");  // its area ends at x = 10
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* drop = Get<RandomDropSnow>("Snowfall");
    ASSERT_NE(drop, nullptr);
    HoldRight(8, [&] { return X() > 25; });
    // Being clear of the area's end at x = 10 is what matters, so 14 is enough even if the hold
    // ends short of 25.
    ASSERT_GT(X(), 14);
    EXPECT_FALSE(drop->IsInvoking("DownSnow"));
    // Time for the last balls to come down and also pass the second they wait before they count as
    // free.
    h->Seconds(3);
    size_t made = drop->_SnowList.size();
    for (const Ref<TestSnow>& s : drop->_SnowList) EXPECT_TRUE(s->_isRestore) << "every ball has landed";
    h->Seconds(2);
    EXPECT_EQ(drop->_SnowList.size(), made) << "no snow outside the area";
}

TEST_F(SnowRoad, AfterAReuseTheFirstDropThatFindsNoFreeBallDropsNothing) {
    Place("Prefabs/Road/snowfall", 300, "Snowfall");  // far away: only the drops made here
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* drop = Get<RandomDropSnow>("Snowfall");
    ASSERT_NE(drop, nullptr);
    // Drops are made by direct calls with no frame between them, so the pool changes only through
    // these calls and the flag set below.
    drop->InitSnowBall();
    ASSERT_EQ(drop->_SnowList.size(), 1u);
    TestSnow* first = drop->_SnowList[0].get();
    EXPECT_NEAR(first->transform().position().y, Y() + 15, 0.5f);
    // Stands in for a ball that has landed and finished its wait.
    first->_isRestore = true;
    drop->InitSnowBall();  // reuse
    EXPECT_EQ(drop->_SnowList.size(), 1u);
    EXPECT_FALSE(first->_isRestore);
    // The reuse leaves this flag set. The next call finds no free ball, clears the flag and drops
    // nothing; the call after that finds it clear and makes a ball. The list therefore goes 1, 1,
    // 1, 2.
    EXPECT_TRUE(drop->m_isReturn);
    drop->InitSnowBall();  // none free: skipped
    EXPECT_EQ(drop->_SnowList.size(), 1u);
    EXPECT_FALSE(drop->m_isReturn);
    drop->InitSnowBall();  // a new ball
    EXPECT_EQ(drop->_SnowList.size(), 2u);
}

TEST_F(SnowRoad, AFlurryRunsThePoolDryWithoutGrowingItOrStoppingTheBus) {
    // The overrides make balls fall faster than they come free, so the pool is pushed to its
    // bound.
    Place("Prefabs/Road/snowfall", 10, "Snowfall", R"({"RandomDropSnow._SnowNum": 60, "RandomDropSnow._InitY": 40})");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    auto* drop = Get<RandomDropSnow>("Snowfall");
    ASSERT_NE(drop, nullptr);
    size_t most = 0;
    HoldRight(10, [&] {
        // The stop condition doubles as a sampler: it records the peak size while the bus is
        // driving.
        most = std::max(most, drop->_SnowList.size());
        return X() > 40;
    });
    EXPECT_EQ(most, DropPool::kMaxItems) << "the pool fills up to its bound and no further";
    // The list cannot show a ball made but not recorded in it; the child count does.
    EXPECT_EQ(drop->entity().transform().childCount(), DropPool::kMaxItems + 1) << "the area and the pool, nothing more";
    EXPECT_GT(X(), 30) << "the bus drives on through the flurry";
}

// --- snow from a fixed spot ---

TEST_F(SnowRoad, ACloudDropsItsFirstBallAfterFourSecondsThenEveryTwoNeverSkipping) {
    Place("Prefabs/Road/snow_cloud", 20, "Cloud");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0));
    const double loaded = Time::timeD();
    auto* cloud = Get<InitSnow>("Cloud");
    ASSERT_NE(cloud, nullptr);
    // Gives up after 600 frames, ten seconds at 60 frames a second, and returns the time either
    // way. Callers must check the condition again to tell success from a timeout.
    auto waitFor = [&](auto until) {
        for (int i = 0; i < 600 && !until(); ++i) h->Frame();
        return Time::timeD();
    };
    double first = waitFor([&] { return !cloud->_SnowList.empty(); });
    ASSERT_EQ(cloud->_SnowList.size(), 1u);
    EXPECT_NEAR(first - loaded, 4, 0.15);
    TestSnow& ball = *cloud->_SnowList[0];
    double last = first;
    for (int drop = 1; drop <= 3; ++drop) {
        // Waiting for the ball to be free comes first; otherwise Falling would be true at once for
        // the drop still in the air. Gaps are measured from drop to drop, so one skipped drop
        // would show as 4 s instead of 2.
        waitFor([&] { return ball._isRestore; });  // burst on the road and free again
        ASSERT_TRUE(ball._isRestore) << "drop " << drop;
        double next = waitFor([&] { return Falling(ball); });
        EXPECT_NEAR(next - last, 2, 0.05) << "a new drop every 2 s, drop " << drop;
        EXPECT_GT(ball.transform().position().y, cloud->transform().position().y - 0.5f) << "from the spout";
        last = next;
    }
    EXPECT_EQ(cloud->_SnowList.size(), 1u) << "one ball is enough when it is free in time";
}

// --- single snowballs and lumps ---

TEST_F(SnowRoad, ASnowballOnTheBusBurstsIsHeardAndIsGoneASecondLater) {
    Place("Prefabs/Road/snowball_single", 0, "Single");
    // Read before Start, because the ball hangs over the bus and its burst must not be missed if
    // it comes early.
    int before = Smashes();
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0));
    auto* ball = Get<SnowBall>("Single");
    ASSERT_NE(ball, nullptr);
    // The ball destroys itself, so it is held by a Ref, which tests false once the ball is gone; a
    // plain pointer would dangle.
    Ref<SnowBall> ref(*ball);
    for (int i = 0; i < 300 && ref && !ref->m_hit; ++i) h->Frame();
    ASSERT_TRUE(ref && ref->m_hit);
    EXPECT_EQ(Smashes(), before + 1);
    EXPECT_NE(Scene::Get().Find("snow_burst"), nullptr) << "the burst shows";
    h->Seconds(1.2);
    EXPECT_FALSE(ref) << "the ball removes itself";
    EXPECT_EQ(Scene::Get().Find("snow_burst"), nullptr) << "and so does its burst";
}

TEST_F(SnowRoad, ASnowballLandingOutOfViewBurstsSilently) {
    Place("Prefabs/Road/snowball_single", 120, "Single");
    int before = Smashes();
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0));
    // At x = 120 the ball is far from the bus at 0 and so out of the camera's view. It must still
    // register its hit, just without a sound.
    Ref<SnowBall> ref(Get<SnowBall>("Single"));
    for (int i = 0; i < 300 && ref && !ref->m_hit; ++i) h->Frame();
    ASSERT_TRUE(ref && ref->m_hit);
    EXPECT_EQ(Smashes(), before);
}

TEST_F(SnowRoad, ALumpHangsUntilSeenThenFallsAndShattersOnTheBus) {
    Place("Prefabs/Road/snow_lump", 30, "Lump");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 1));
    Ref<HitSnow> lump(Get<HitSnow>("Lump"));
    ASSERT_TRUE(lump);
    auto* body = lump->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(body->isKinematic()) << "out of view it hangs";
    float hung = lump->transform().position().y;
    int before = Smashes();
    // Ends on either sign of a hit: the lump has closed itself or is already gone. The null test
    // has to come first.
    HoldRight(10, [&] { return !lump || !lump->m_Open; });
    ASSERT_TRUE(!lump || !lump->m_Open) << "the bus reached the lump";
    EXPECT_GE(Smashes(), before + 1);
    // A lump that has already removed itself has no height left to compare.
    if (lump) {
        EXPECT_LT(lump->transform().position().y, hung - 0.5f) << "it fell before the bus met it";
    }
    HoldRight(6, [&] { return X() > 50; });
    EXPECT_FALSE(lump) << "gone a second after the hit";
    EXPECT_GT(X(), 45) << "the lump never holds the bus up";
}

// --- marks on the ground ---

TEST_F(SnowRoad, AMarkFadesInWhereASnowballLandsAndFadesOutTenSecondsLater) {
    Place("Prefabs/Road/snow_mark", 20, "Mark");
    Place("Prefabs/Road/snowball_single", 20, "Single");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0));
    auto* mark = Get<ShowSprite>("Mark");
    ASSERT_NE(mark, nullptr);
    auto* sprite = mark->GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    for (int i = 0; i < 300 && mark->m_Open; ++i) h->Frame();
    ASSERT_FALSE(mark->m_Open) << "the snowball landed in the mark";
    // The checks fall at about 0.7 s, 9.7 s and 10.9 s after the landing: fade-in finished, still
    // inside the ten seconds, and fade-out finished.
    h->Seconds(0.7);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    h->Seconds(9);
    EXPECT_FLOAT_EQ(sprite->color.a, 1) << "shown for ten seconds";
    h->Seconds(1.2);
    EXPECT_TRUE(mark->m_Open);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
}

// --- the weather switches ---

TEST(WeatherSwitchRule, TheWeatherFallsOnTheNamedSide) {
    // Side 0 mirrors side 1, and d = 0 keeps the full rate of 9. For side 1, entering at -2 and
    // leaving at 2 both give 9, while entering at 2 and leaving at -2 both give 0, so a full pass
    // ends on the rate it began with.
    struct Case {
        int dir;
        bool entering;
        float d;
        float rate;
    } cases[] = {
        {1, true, 2, 0},  {1, true, -2, 9},  {1, true, 0, 9},  {1, false, -2, 0}, {1, false, 2, 9}, {1, false, 0, 9},
        {0, true, -2, 0}, {0, true, 2, 9},   {0, true, 0, 9},  {0, false, 2, 0},  {0, false, -2, 9}, {0, false, 0, 9},
    };
    for (const Case& c : cases) {
        auto r = WeatherSwitch::Rate(WeatherSwitch::Dir(c.dir), c.entering, c.d, 9);
        // Must be fatal: reading an empty optional on the next line would be undefined.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.rate) << "dir " << c.dir << (c.entering ? " entering" : " leaving") << " d " << c.d;
    }
    EXPECT_FALSE(WeatherSwitch::Rate(WeatherSwitch::Dir(2), true, 1, 9).has_value()) << "an unknown side does nothing";
}

TEST_F(SnowRoad, DrivingThroughASnowMarkerTurnsTheCamerasSnowOnAndBackOff) {
    Add(R"({"id": 1000, "name": "Snow", "parent": 1, "components": [{"type": "ParticleSystem", "emissionRate": 30}]})");
    Place("Prefabs/Road/snow_stop", 15, "Marker");
    Place("Prefabs/Road/rain_stop", 25, "RainMarker");  // the camera has no "Rain": it only says so
    std::vector<std::string> warnings;
    // Connected before Start, since the missing emitter is reported while the scene starts.
    Connection log = Log::OnMessage().Connect([&](LogLevel level, const std::string& text, const std::string&) {
        if (level == LogLevel::Warning) warnings.push_back(text);
    });
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.5f));
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "RainMarker: the main camera has no \"Rain\" emitter"), 1);
    auto* marker = Get<SnowStop>("Marker");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->m_SnowPs);
    EXPECT_FLOAT_EQ(marker->Num, 30);
    // The marker has already stored 30 in Num, so zeroing the emitter loses nothing, and a later
    // 30 can only come from the marker.
    marker->m_SnowPs->emissionRate = 0;  // clear weather before the marker
    HoldRight(8, [&] { return X() > 30; });
    ASSERT_GT(X(), 17);
    EXPECT_FLOAT_EQ(marker->m_SnowPs->emissionRate, 30) << "snow on the right of the marker";
    h->Seconds(1);
    Press(-kRight);
    // The time limit ends the loop even if the bus never gets back past the marker.
    const double end = Time::unscaledTimeD() + 10;
    while (Time::unscaledTimeD() < end && X() > 8) h->Frame();
    Lift();
    ASSERT_LT(X(), 13);
    EXPECT_FLOAT_EQ(marker->m_SnowPs->emissionRate, 0) << "clear again on the left";
    // The handler writes to the local warnings by reference, so it must be disconnected before
    // that vector is gone.
    log.Disconnect();
}

// --- the ball rain ---

TEST_F(SnowRoad, TheBallRainTakesItsTemplatesInTurnAndSkipsOnceAfterAReuse) {
    Add(R"({"id": 1001, "name": "BallRain", "transform": {"position": [0, 8, 0]}, "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [30, 20]},
        {"type": "OceanRain", "_Oceans": ["Road/snow_burst", "Road/snow_mark"]}]})");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.3f));
    auto* rain = Get<OceanRain>("BallRain");
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->IsInvoking("Rain"));
    h->Seconds(1.5);
    // With the timer stopped, the list changes only through the direct Rain calls below.
    rain->CancelInvoke("Rain");
    // Three balls are the fewest that show the two templates starting over: burst, mark, burst.
    ASSERT_GE(rain->m_OceanList.size(), 3u);
    const char* names[] = {"snow_burst", "SnowMark"};
    for (size_t i = 0; i < rain->m_OceanList.size(); ++i) {
        Entity& ball = *rain->m_OceanList[i];
        EXPECT_EQ(ball.name, names[i % 2]) << i;
        float x = ball.transform().localPosition().x;
        EXPECT_TRUE(x >= -12 && x <= 12 && int(x) % 4 == 0) << x;
    }
    size_t n = rain->m_OceanList.size();
    // Here an inactive entity is what marks a ball as free. The three calls below then reuse it,
    // skip, and make a new one, so the size goes n, n, n + 1.
    rain->m_OceanList[1]->SetActive(false);  // a ball that is done
    rain->Rain();
    EXPECT_TRUE(rain->m_OceanList[1]->activeSelf()) << "the done ball falls again";
    rain->Rain();
    EXPECT_EQ(rain->m_OceanList.size(), n) << "the drop after a reuse finds none free: skipped";
    rain->Rain();
    EXPECT_EQ(rain->m_OceanList.size(), n + 1);
}

TEST_F(SnowRoad, TheRoadsBallRainPutsItsBallsAwayOnLandingSoTheyFallAgain) {
    Place("Prefabs/Road/ball_rain", 0, "BallRain");
    ASSERT_NO_FATAL_FAILURE(Start(0, 0, 0.3f));
    auto* rain = Get<OceanRain>("Cloud");
    ASSERT_NE(rain, nullptr);
    // Collects each entity that was ever in the list. If a ball were lost and replaced, this set
    // would end up larger than the list.
    std::set<Entity*> seen;
    size_t most = 0;
    int reused = 0;
    for (int i = 0; i < 40 * 60; ++i) {  // forty seconds under the rain
        h->Frame();
        most = std::max(most, rain->m_OceanList.size());
        for (const Ref<Entity>& b : rain->m_OceanList) seen.insert(b.get());
        // Adds one for each sampled frame, two a second, on which the flag is set. It is no count
        // of reuses; only whether it stays at zero matters.
        reused += rain->m_isInstance && i % 30 == 0;
    }
    EXPECT_LE(most, 8u) << "landed balls go back to the pool within about 1.5 s";
    EXPECT_EQ(seen.size(), rain->m_OceanList.size()) << "no ball was lost from the pool";
    EXPECT_GT(reused, 0) << "balls fall again";
    std::set<std::string> colours;
    for (const Ref<Entity>& b : rain->m_OceanList) {
        const Color c = b->GetComponent<SpriteRenderer>()->color;
        // Balls are told apart by red and green cut to hundredths, so 0.256 becomes 25; equal keys
        // merge in the set.
        colours.insert(std::to_string(int(c.r * 100)) + "," + std::to_string(int(c.g * 100)));
    }
    EXPECT_EQ(colours.size(), 3u) << "each of the three balls in turn";
    EXPECT_GT(X(), -2) << "the balls do not push the bus away";
}

}  // namespace
}  // namespace sr::test
