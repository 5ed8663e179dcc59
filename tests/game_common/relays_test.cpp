// Contact and visibility relays: one relay per entity, every listener in order, each engine
// notification forwarded exactly once with the relay's entity as `go`, listeners that remove
// themselves mid-call, and the relays of inactive entities, disabled renderers and a quit.
#include <string>
#include <vector>

#include "CommonFixture.h"
#include "engine/app/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/VisibleEvent.h"

namespace sr::test {
namespace {

// "who:kind:go>other@frame"
std::string Line(const std::string& who, const char* kind, const Entity& go, const Entity& other) {
    // For example "a:TE:zone>ball@24". The tests count by prefix and read the step from the part
    // after the @.
    return who + ":" + kind + ":" + go.name + ">" + other.name + "@" + std::to_string(Time::frameCount());
}

// Records enter, stay and exit as TE, TS and TX. The record is captured by reference, so it must
// outlive the relay's scene; the name is copied, because the parameter is gone when the listeners
// run.
void ListenTriggers(Collider2DEvent& relay, Heard& heard, const std::string& who) {
    EngineHarness::Keep(relay.Event_TriggerEnter2D.Connect([&heard, who](Entity& go, Collider2D& o) { heard.Put(Line(who, "TE", go, o.entity())); }));
    EngineHarness::Keep(relay.Event_TriggerStay2D.Connect([&heard, who](Entity& go, Collider2D& o) { heard.Put(Line(who, "TS", go, o.entity())); }));
    EngineHarness::Keep(relay.Event_TriggerExit2D.Connect([&heard, who](Entity& go, Collider2D& o) { heard.Put(Line(who, "TX", go, o.entity())); }));
}

using ContactRelay = CommonTest;

TEST_F(ContactRelay, TwoSubscribersShareOneRelayAndBothHearEveryStepOnce) {
    Entity* zone = Make("zone", {3, 0});
    Box(zone, {1, 1}, true);
    Entity* ball = Make("ball", {0, 0});
    // Without gravity the ball keeps its height and crosses the zone in a straight line.
    Body(ball)->gravityScale(0);
    Circle(ball, 0.2f);

    Collider2DEvent& a = Collider2DEvent::Get(*zone);
    ListenTriggers(a, heard, "a");
    Collider2DEvent& b = Collider2DEvent::Get(*zone);
    ListenTriggers(b, heard, "b");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(zone->GetComponents<Collider2DEvent>().size(), 1u);

    // The ball touches the zone from x = 2.3 to x = 3.7, its radius added on both sides. At 5
    // units a second, 80 steps of 0.02 s carry it 8 units, well past the far edge.
    ball->GetComponent<Rigidbody2D>()->velocity({5, 0});
    h.Frames(80);  // through the zone and out
    ASSERT_EQ(heard.Count("a:TE:zone>ball"), 1);
    EXPECT_EQ(heard.Count("b:TE:zone>ball"), 1);
    EXPECT_EQ(heard.Count("a:TX:zone>ball"), 1);
    EXPECT_EQ(heard.Count("b:TX:zone>ball"), 1);
    // About (1 + 0.4) / 5 s inside at 0.02 s a step: a stay every step in between, for both.
    EXPECT_GE(heard.Count("a:TS:zone>ball"), 10);
    EXPECT_EQ(heard.Count("a:TS"), heard.Count("b:TS"));
    // Added order within every notification: a before b.
    for (size_t i = 0; i + 1 < heard.lines.size(); i += 2) {
        EXPECT_EQ(heard.lines[i][0], 'a') << heard.lines[i];
        // Without the leading letter, both lines of a pair must be equal, frame number included:
        // the two listeners heard the same notification in the same step.
        EXPECT_EQ(heard.lines[i].substr(1), heard.lines[i + 1].substr(1));
    }
}

// The ball falls 1.5 units, from its lowest point at y = 1.5 to the ground's top at y = 0, and
// then rests there. The relay sits on the ground, which has no body of its own in this setup.
TEST_F(ContactRelay, CollisionsCarryTheContactRecordAndStayEveryStep) {
    Entity* ground = Make("ground", {0, -0.5f});
    Box(ground, {40, 1});
    Entity* ball = Make("ball", {0, 2});
    Body(ball);
    Circle(ball, 0.5f);

    Collision2D enter;
    Collider2DEvent& relay = Collider2DEvent::Get(*ground);
    EngineHarness::Keep(relay.Event_ColliderEnter2D.Connect([this, &enter](Entity& go, const Collision2D& c) {
        heard.Put(Line("g", "CE", go, *c.entity));
        // Copied out of the call so that the record can be checked after the frames have run.
        enter = c;
    }));
    EngineHarness::Keep(relay.Event_ColliderStay2D.Connect([this](Entity& go, const Collision2D& c) { heard.Put(Line("g", "CS", go, *c.entity)); }));
    EngineHarness::Keep(relay.Event_ColliderExit2D.Connect([this](Entity& go, const Collision2D& c) { heard.Put(Line("g", "CX", go, *c.entity)); }));

    h.Frames(60);
    ASSERT_EQ(heard.Count("g:CE:ground>ball"), 1);
    EXPECT_EQ(enter.entity, ball);
    // Seen from the ground's relay, collider is the other party's and otherCollider is the
    // ground's own.
    EXPECT_EQ(enter.collider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(enter.otherCollider, ground->GetComponent<BoxCollider2D>());
    EXPECT_GE(enter.contactCount(), 1);
    EXPECT_LT(enter.relativeVelocity.y, -3);  // the ball comes down onto the ground
    // A stay every step from the step after the enter, one step a frame.
    auto frameOf = [](const std::string& l) { return std::stoi(l.substr(l.find('@') + 1)); };
    ASSERT_GE(heard.Count("g:CS:ground>ball"), 20);
    // Neighbouring lines must be exactly one frame apart. A missed stay would give a larger gap,
    // and one raised twice a gap of 0.
    for (size_t i = 1; i < heard.lines.size(); ++i) EXPECT_EQ(frameOf(heard.lines[i]), frameOf(heard.lines[i - 1]) + 1);

    // Lifts the ball far clear of the ground. Five frames are enough for the exit but too few to
    // fall back, so the count of enters stays at 1.
    ball->transform().position({0, 10, 0});
    h.Frames(5);
    EXPECT_EQ(heard.Count("g:CX:ground>ball"), 1);
    EXPECT_EQ(heard.Count("g:CE"), 1);
    EXPECT_EQ(heard.lines.back().substr(0, 4), "g:CX");
}

TEST_F(ContactRelay, TriggerEnteredAndLeftInOneStepRaisesEachOnce) {
    // A coin collected on touch: its listener switches the coin's trigger off at once.
    Entity* coin = Make("coin", {0, 0});
    auto* coinBox = Box(coin, {0.5f, 0.5f}, true);
    Entity* bus = Make("bus", {0, 2});
    Body(bus);
    Box(bus, {1, 0.5f});

    Collider2DEvent& relay = Collider2DEvent::Get(*coin);
    // Connected before the recording listeners, so the trigger is already off when they hear the
    // enter. They must still get it, followed by one exit and no stay.
    EngineHarness::Keep(relay.Event_TriggerEnter2D.Connect([&](Entity&, Collider2D&) { coinBox->enabled(false); }));
    ListenTriggers(relay, heard, "coin");

    h.Frames(60);
    ASSERT_EQ(heard.Count("coin:TE:coin>bus"), 1);
    ASSERT_EQ(heard.Count("coin:TX:coin>bus"), 1);
    EXPECT_EQ(heard.Count("coin:TS"), 0);
    const std::string& in = heard.lines.front();
    const std::string& out = heard.lines.back();
    // Compares the text from the @ on, which is the frame number of the first and the last line.
    EXPECT_EQ(in.substr(in.find('@')), out.substr(out.find('@'))) << "both in the same step";
}

TEST_F(ContactRelay, ListenersRemovedDuringACallStopAtOnceAndTheRestStillRun) {
    Entity* zone = Make("zone", {0, 0});
    Box(zone, {2, 2}, true);
    Entity* ball = Make("ball", {0, 0});
    Body(ball)->gravityScale(0);
    Circle(ball, 0.2f);

    Collider2DEvent& relay = Collider2DEvent::Get(*zone);
    // The first stay listener removes itself and the one after it (so neither outlives this body).
    Connection once, later;
    // The connections are captured by reference, because they are assigned after the lambda has
    // been made; a copy would hold an empty connection.
    once = relay.Event_TriggerStay2D.Connect([&, this](Entity&, Collider2D&) {
        heard.Put("once");
        once.Disconnect();
        // The second listener is cut off before its turn in this same call, so it must never be
        // heard, while the third still runs.
        later.Disconnect();
    });
    later = relay.Event_TriggerStay2D.Connect([this](Entity&, Collider2D&) { heard.Put("later"); });
    EngineHarness::Keep(relay.Event_TriggerStay2D.Connect([this](Entity&, Collider2D&) { heard.Put("last"); }));

    h.Frames(10);
    EXPECT_EQ(heard.Count("once"), 1);
    EXPECT_EQ(heard.Count("later"), 0);
    // Ten frames less the one for the enter leave about nine stays; eight allows for one step of
    // slack.
    EXPECT_GE(heard.Count("last"), 8);
}

TEST_F(ContactRelay, DeactivationEndsTheTouchOnceThenTheEntityHearsNothingUntilActive) {
    Entity* zone = Make("zone", {0, 0});
    Box(zone, {2, 2}, true);
    Entity* ball = Make("ball", {0, 0});
    Body(ball)->gravityScale(0);
    Circle(ball, 0.2f);
    ListenTriggers(Collider2DEvent::Get(*zone), heard, "zone");
    // Both sides listen, because the ball must learn of the zone's end even though nothing
    // happened to the ball itself.
    ListenTriggers(Collider2DEvent::Get(*ball), heard, "ball");
    h.Frames(3);
    ASSERT_EQ(heard.Count("zone:TE:zone>ball"), 1);

    zone->SetActive(false);
    h.Frames(3);
    EXPECT_EQ(heard.Count("ball:TX:ball>zone"), 1);
    EXPECT_EQ(heard.Count("zone:TX:zone>ball"), 1);  // as it goes, then silence
    // The count is taken after the exit has arrived, so any later line from the inactive zone
    // shows up as a difference.
    int zoneLines = heard.Count("zone:");
    h.Frames(5);
    EXPECT_EQ(heard.Count("zone:"), zoneLines);

    // The ball has stayed where it was, so waking the zone starts a new touch. The counts run over
    // the whole test, hence 2.
    zone->SetActive(true);
    h.Frames(2);
    EXPECT_EQ(heard.Count("zone:TE:zone>ball"), 2);
    EXPECT_EQ(heard.Count("ball:TE:ball>zone"), 2);
}

// A sprite that starts out of view at x = 10, with two sets of listeners connected through
// separate calls to Get. If those returned different relays, the order of the lines would not be
// assured.
class VisibleRelay : public CommonTest {
protected:
    void SetUp() override {
        // The base comes first, as it makes the camera that decides what is seen.
        CommonTest::SetUp();
        thing = SpriteAt("thing", kOffScreen);
        relay = &VisibleEvent::Get(*thing);
        EngineHarness::Keep(relay->Event_BecameVisible.Connect([this] { heard.Put("first:V"); }));
        EngineHarness::Keep(relay->Event_BecameInvisible.Connect([this] { heard.Put("first:I"); }));
        VisibleEvent& again = VisibleEvent::Get(*thing);
        EngineHarness::Keep(again.Event_BecameVisible.Connect([this] { heard.Put("second:V"); }));
        EngineHarness::Keep(again.Event_BecameInvisible.Connect([this] { heard.Put("second:I"); }));
    }
    using Lines = std::vector<std::string>;
    Entity* thing = nullptr;
    VisibleEvent* relay = nullptr;
    const Lines& lines() const { return heard.lines; }
};

TEST_F(VisibleRelay, EachChangeReachesEveryListenerOnceInOrder) {
    EXPECT_EQ(thing->GetComponents<VisibleEvent>().size(), 1u);
    h.Frames(3);
    EXPECT_TRUE(lines().empty()) << "never seen: nothing to say";
    thing->transform().position(kOnScreen);
    h.Frames(3);
    EXPECT_EQ(lines(), (Lines{"first:V", "second:V"}));
    thing->transform().position(kOffScreen);
    h.Frames(3);
    // The lines add up over the test: the first two are from coming into view, the last two from
    // leaving it.
    EXPECT_EQ(lines(), (Lines{"first:V", "second:V", "first:I", "second:I"}));
}

// An entity can become unseen without moving. Both ways are tried at the same place in view, and
// switching back on must be reported as visible again.
TEST_F(VisibleRelay, SwitchingTheRendererOrEntityOffReadsAsInvisible) {
    thing->transform().position(kOnScreen);
    h.Frame();
    thing->GetComponent<SpriteRenderer>()->enabled(false);
    h.Frames(2);
    EXPECT_EQ(lines(), (Lines{"first:V", "second:V", "first:I", "second:I"}));
    thing->GetComponent<SpriteRenderer>()->enabled(true);
    h.Frame();
    // Drops the first half's lines, including the visible pair from switching the renderer on
    // again, so the second half starts from an empty list.
    heard.lines.clear();
    thing->SetActive(false);
    h.Frames(2);
    EXPECT_EQ(lines(), (Lines{"first:I", "second:I"})) << "deactivated while seen";
    thing->SetActive(true);
    h.Frame();
    EXPECT_EQ(lines(), (Lines{"first:I", "second:I", "first:V", "second:V"}));
}

TEST_F(VisibleRelay, QuittingSwitchesTheRelayOffBeforeAnyInvisibleReachesListeners) {
    thing->transform().position(kOnScreen);
    h.Frame();
    // The visible lines from coming into view are dropped; anything found later was raised after
    // the quit.
    heard.lines.clear();
    Engine::Get().Quit();
    thing->transform().position(kOffScreen);  // torn down or moved: either way unseen
    h.Frame();
    EXPECT_TRUE(lines().empty());
    // The relay still exists after the quit and is merely disabled, which is why no invisible
    // reached the listeners.
    EXPECT_FALSE(relay->enabled());
}

}  // namespace
}  // namespace sr::test
