// Enter, stay and exit reach both entities exactly once per start and end, for collisions
// and triggers, including the ways a contact can be cut short.
#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/core/Document.h"

namespace sr {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, FallingBallEntersOnceStaysEveryStepAndExitsOnce) {
    Entity* ground = Ground();
    Entity* ball = Make("ball", {0, 3});
    Body(ball);
    Circle(ball, 0.5f);
    auto* gl = ground->AddComponent<ContactLog>();
    auto* bl = ball->AddComponent<ContactLog>();

    Steps(60);
    ASSERT_EQ(bl->Count("CE:ground"), 1);
    EXPECT_EQ(gl->Count("CE:ball"), 1);
    const Collision2D& hit = bl->collisions.at(0);
    EXPECT_EQ(hit.entity, ground);
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);  // the ground is static
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3);   // away from the ground, towards the ball
    // Falling about 2.5 m: the ground comes up at the ball at about 7 m/s.
    EXPECT_GT(hit.relativeVelocity.y, 5);
    EXPECT_NEAR(gl->collisions.at(0).relativeVelocity.y, -hit.relativeVelocity.y, 1e-4);
    EXPECT_NEAR(gl->collisions.at(0).contacts[0].normal.y, -1, 1e-3);

    // Stays: one per step from the step after the enter.
    ASSERT_GE(bl->FrameOf("CS:ground"), 0);
    EXPECT_EQ(bl->FrameOf("CS:ground"), bl->FrameOf("CE:ground") + 1);
    int staysBefore = bl->Count("CS:ground");
    Steps(10);
    EXPECT_EQ(bl->Count("CS:ground"), staysBefore + 10);
    EXPECT_EQ(gl->Count("CS:ball"), bl->Count("CS:ground"));

    // Lift it away: one exit each, and nothing more afterwards.
    ball->transform().position({0, 10, 0});
    Steps(2);
    EXPECT_EQ(bl->Count("CX:ground"), 1);
    EXPECT_EQ(gl->Count("CX:ball"), 1);
    int lines = int(bl->lines.size());
    Steps(5);
    EXPECT_EQ(int(bl->lines.size()), lines);
}

// A body at rest sleeps, and Box2D looks at no contact between a sleeper and something that
// never moves: a trigger made, enabled or moved around it must still see it come in.
TEST_F(Contacts, ATriggerAroundASleepingBodySeesIt) {
    Ground();
    Entity* ball = RestingBall();
    auto* log = ball->AddComponent<ContactLog>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    const std::function<void(Entity*&)> ways[] = {
        [&](Entity*& zone) {  // made around it
            zone = Make("zone", {0, 0.5f});
            Box(zone, {3, 3}, true);
        },
        [&](Entity*& zone) {  // enabled around it
            zone = Make("zone", {0, 0.5f});
            Box(zone, {3, 3}, true)->enabled(false);
            Steps(2);
            zone->GetComponent<BoxCollider2D>()->enabled(true);
        },
        [&](Entity*& zone) {  // moved onto it
            zone = Make("zone", {10, 0.5f});
            Box(zone, {3, 3}, true);
            Steps(2);
            zone->transform().position({0, 0.5f, 0});
        },
        [&](Entity*& zone) {  // a solid box made on it: pushes it out
            zone = Make("zone", {0.6f, 0.5f});
            Box(zone, {0.6f, 0.6f});
        },
    };
    int i = 0;
    for (const auto& way : ways) {
        Steps(100);
        ASSERT_FALSE(rb->IsAwake()) << i << ": the ball should be asleep before";
        log->lines.clear();
        Entity* zone = nullptr;
        way(zone);
        Steps(3);
        const bool seen = log->Count("TE:zone") == 1 || log->Count("CE:zone") == 1;
        EXPECT_TRUE(seen) << "way " << i;
        DestroyImmediate(zone);
        ball->transform().position({0, 0.6f, 0});
        ++i;
    }
}

TEST_F(Contacts, TriggerReportsToColliderAndBodyEntities) {
    // The sensor sits on a child of the body: both the child and the body's entity hear it.
    Entity* car = Make("car", {0, 5});
    Body(car)->gravityScale(0);
    Box(car, {1, 1});
    Entity* seat = Make("seat", {0, 5}, car);
    Box(seat, {0.5f, 0.5f}, true);
    Entity* zone = Make("zone", {3, 5});
    Box(zone, {1, 1}, true);
    auto* carLog = car->AddComponent<ContactLog>();
    auto* seatLog = seat->AddComponent<ContactLog>();
    auto* zoneLog = zone->AddComponent<ContactLog>();

    car->GetComponent<Rigidbody2D>()->velocity({5, 0});
    Steps(60);  // passes right through the zone
    EXPECT_EQ(zoneLog->Count("TE:car"), 1);  // the body's own box
    EXPECT_EQ(zoneLog->Count("TE:seat"), 1);
    EXPECT_EQ(zoneLog->Count("TX:car"), 1);
    EXPECT_EQ(zoneLog->Count("TX:seat"), 1);
    EXPECT_GT(zoneLog->Count("TS:seat"), 0);
    EXPECT_EQ(seatLog->Count("TE:zone"), 1);
    EXPECT_EQ(carLog->Count("TE:zone"), 2);  // once from its box, once through its seat
    EXPECT_EQ(carLog->Count("TX:zone"), 2);
    for (const std::string& l : zoneLog->lines) EXPECT_NE(l[0], 'C') << l;  // no collisions with triggers
}

// A ball resting on the ground, then the contact is cut in one of the ways the game does.
struct Cut {
    const char* name;
    std::function<void(Entity& ball, Entity& ground)> act;
    bool groundSurvives;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

class CutContacts : public PhysicsTest, public ::testing::WithParamInterface<Cut> {};

TEST_P(CutContacts, ExitIsRaisedOnceAndContactsStop) {
    UseTestLayers();
    Entity* ground = Ground();
    Entity* ball = RestingBall();
    auto* gl = ground->AddComponent<ContactLog>();
    auto* bl = ball->AddComponent<ContactLog>();
    Steps(20);
    ASSERT_EQ(gl->Count("CE:ball"), 1);
    ASSERT_EQ(bl->Count("CE:ground"), 1);

    GetParam().act(*ball, *ground);
    Steps(1);  // a destroyed entity goes at the end of the frame
    EXPECT_EQ(gl->Count("CX:ball"), 1);
    int stays = gl->Count("CS:ball");
    Steps(10);
    EXPECT_EQ(gl->Count("CX:ball"), 1);
    EXPECT_EQ(gl->Count("CS:ball"), stays);
    EXPECT_EQ(gl->Count("CE:ball"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CutContacts,
    ::testing::Values(
        Cut{"ColliderDisabled", [](Entity& b, Entity&) { b.GetComponent<CircleCollider2D>()->enabled(false); }, true},
        Cut{"EntityDeactivated", [](Entity& b, Entity&) { b.SetActive(false); }, true},
        Cut{"BodyNotSimulated", [](Entity& b, Entity&) { b.GetComponent<Rigidbody2D>()->simulated(false); }, true},
        Cut{"LayerChanged", [](Entity& b, Entity&) { b.layer = LayerFromName("Props"); }, true},
        Cut{"EntityDestroyed", [](Entity& b, Entity&) { Destroy(&b); }, true},
        Cut{"ColliderDestroyed", [](Entity& b, Entity&) { Destroy(b.GetComponent<CircleCollider2D>()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, BecomingATriggerEndsTheCollisionAndStartsATrigger) {
    Entity* ground = Ground();
    Entity* ball = RestingBall();
    auto* bl = ball->AddComponent<ContactLog>();
    Steps(20);
    ASSERT_EQ(bl->Count("CE:ground"), 1);
    ground->GetComponent<BoxCollider2D>()->SetTrigger(true);
    EXPECT_EQ(bl->Count("CX:ground"), 1);  // at once, while both still exist
    Steps(1);
    EXPECT_EQ(bl->Count("TE:ground"), 1);
    Steps(60);  // falls through and out of the bottom
    EXPECT_EQ(bl->Count("TX:ground"), 1);
    EXPECT_EQ(bl->Count("CX:ground"), 1);
    EXPECT_EQ(bl->Count("CE:ground"), 1);
}

TEST_F(Contacts, FieldsWrittenDirectlyTakeEffectAtTheNextStep) {
    Entity* ground = Ground();
    Entity* ball = RestingBall();
    auto* bl = ball->AddComponent<ContactLog>();
    Steps(20);
    auto* circle = ball->GetComponent<CircleCollider2D>();
    circle->radius = 1;  // grows where it rests
    Steps(20);
    EXPECT_NEAR(ball->transform().position().y, 1, 0.03);
    // A new shape: the old touch ends and the new one starts.
    EXPECT_EQ(bl->Count("CX:ground"), 1);
    EXPECT_EQ(bl->Count("CE:ground"), 2);
    ground->GetComponent<BoxCollider2D>()->isTrigger = true;
    Steps(1);
    EXPECT_EQ(bl->Count("CX:ground"), 2);
    Steps(1);
    EXPECT_EQ(bl->Count("TE:ground"), 1);
}

// A road's outline is noticed by its edit stamp: every way of changing the list from code takes
// effect at the next step (the touch ends and starts anew), and reading it changes nothing.
TEST_F(Contacts, ARoadOutlineChangedInAnyWayIsRebuiltAndOnlyThen) {
    Entity* road = Make("road", {0, 0});
    auto* chain = road->AddComponent<ChainCollider2D>();
    chain->points = {{5, 0}, {-5, 0}};
    chain->Refresh();
    Entity* ball = RestingBall();
    auto* bl = ball->AddComponent<ContactLog>();
    Steps(30);
    ASSERT_EQ(bl->Count("CE:road"), 1);

    float sum = 0;  // reading is not a change
    for (Vec2 p : chain->points) sum += p.x;
    std::vector<Vec2> copy = chain->points;
    sum += float(copy.size()) + chain->points.front().x + chain->points[1].y;
    Steps(5);
    EXPECT_EQ(bl->Count("CX:road"), 0) << sum;

    struct Edit {
        const char* how;
        std::function<void(ShapePoints&)> apply;
        float groundY;  // where the ball's bottom rests afterwards
    };
    const Edit edits[] = {
        {"assigned", [](ShapePoints& p) { p = std::vector<Vec2>{{5, 0.2f}, {-5, 0.2f}}; }, 0.2f},
        {"edited in place", [](ShapePoints& p) { p.edit()[0].y = 0.4f, p.edit()[1].y = 0.4f; }, 0.4f},
        {"cleared and refilled", [](ShapePoints& p) { p.clear(), p.push_back({5, 0.6f}), p.push_back({-5, 0.6f}); }, 0.6f},
    };
    int exits = 0;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.how);
        e.apply(chain->points);
        Steps(40);
        EXPECT_EQ(bl->Count("CX:road"), ++exits);
        EXPECT_NEAR(ball->transform().position().y, e.groundY + 0.5f, 0.03);
    }
}

// Turns its own collider off on the first touch, as a snowball does when it hits.
struct SelfDisabler : Component {
    int enters = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++enters;
        c.otherCollider->enabled(false);
    }
};

TEST_F(Contacts, DisablingInsideEnterStillTellsTheOtherSideEnterThenExit) {
    Entity* ground = Ground();
    auto* gl = ground->AddComponent<ContactLog>();
    Entity* ball = Make("ball", {0, 2});
    Body(ball);
    Circle(ball, 0.5f);
    auto* d = ball->AddComponent<SelfDisabler>();
    Steps(60);
    EXPECT_EQ(d->enters, 1);
    ASSERT_EQ(gl->lines.size(), 2u);
    EXPECT_EQ(gl->lines[0], "CE:ball");
    EXPECT_EQ(gl->lines[1], "CX:ball");
    EXPECT_LT(ball->transform().position().y, -1);  // and the ball fell through
}

TEST_F(Contacts, KinematicBodiesNoticeStaticAndKinematicTriggers) {
    // A dragged character (kinematic) over a platform trigger (static) and a seat (kinematic).
    Entity* platform = Make("platform", {2, 0});
    Box(platform, {1, 1}, true);
    Entity* seat = Make("seat", {4, 0});
    Body(seat, RigidbodyType2D::Kinematic);
    Box(seat, {1, 1}, true);
    Entity* dino = Make("dino", {0, 0});
    auto* rb = Body(dino, RigidbodyType2D::Kinematic);
    Circle(dino, 0.3f);
    auto* dl = dino->AddComponent<ContactLog>();
    auto* sl = seat->AddComponent<ContactLog>();

    rb->velocity({5, 0});
    Steps(60);  // 6 m: across both
    EXPECT_EQ(dl->Count("TE:platform"), 1);
    EXPECT_EQ(dl->Count("TX:platform"), 1);
    EXPECT_GT(dl->Count("TS:platform"), 0);
    EXPECT_EQ(dl->Count("TE:seat"), 1);
    EXPECT_EQ(dl->Count("TX:seat"), 1);
    EXPECT_EQ(sl->Count("TE:dino"), 1);

    // Dropped onto the seat and switched off there: the exit still comes.
    dino->transform().position({4, 0, 0});
    rb->velocity({});
    Steps(2);
    EXPECT_EQ(sl->Count("TE:dino"), 2);
    dino->GetComponent<CircleCollider2D>()->enabled(false);
    EXPECT_EQ(sl->Count("TX:dino"), 2);
}

TEST_F(Contacts, AKinematicTriggerFindsTheFewEdgesOfALongRoadItTouches) {
    // A road of 400 edges, flat but for one bump near its far end, and a trigger (a van's
    // horn) driven along it just above the flat: it touches the road only over the bump.
    Entity* road = Make("road", {0, 0});
    auto* chain = road->AddComponent<ChainCollider2D>();
    for (int i = 0; i <= 400; ++i) chain->points.push_back({float(i), i >= 300 && i <= 302 ? 1.5f : 0.f});
    chain->Refresh();
    Entity* horn = Make("horn", {290, 1.5f});
    auto* rb = Body(horn, RigidbodyType2D::Kinematic);
    Box(horn, {1, 0.5f}, true);
    auto* hl = horn->AddComponent<ContactLog>();
    rb->velocity({10, 0});
    Steps(100);  // 10 m: over the bump and off it
    EXPECT_EQ(hl->Count("TE:road"), 1);
    EXPECT_EQ(hl->Count("TX:road"), 1);
    EXPECT_GT(horn->transform().position().x, 305);
}

TEST_F(Contacts, EachContactStartsAfreshAfterOthersHaveEnded) {
    // Twice through a trigger zone onto the ground, lifted off in between: every contact is
    // told once, to the right pair, with points and stays only where it is a collision.
    Entity* ground = Ground();
    Entity* zone = Make("zone", {0, 2});
    Box(zone, {4, 0.5f}, true);
    Entity* ball = Make("ball", {0, 4});
    Body(ball);
    Circle(ball, 0.5f);
    auto* bl = ball->AddComponent<ContactLog>();
    for (int drop = 1; drop <= 2; ++drop) {
        Steps(100);
        EXPECT_EQ(bl->Count("TE:zone"), drop);
        EXPECT_EQ(bl->Count("TX:zone"), drop);
        ASSERT_EQ(bl->Count("CE:ground"), drop);
        const Collision2D& hit = bl->collisions.back();
        EXPECT_EQ(hit.entity, ground);
        ASSERT_GE(hit.contactCount(), 1);
        EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3);
        int stays = bl->Count("CS:ground");
        Steps(2);
        EXPECT_EQ(bl->Count("CS:ground"), stays + 2);
        ball->transform().position({0, 4, 0});
        Steps(1);
        EXPECT_EQ(bl->Count("CX:ground"), drop);
    }
    EXPECT_EQ(bl->Count("CE:zone") + bl->Count("TE:ground") + bl->Count("TS:ground"), 0);
}

TEST_F(Contacts, TwoRelaysOnOneEntityBothHear) {
    Entity* ground = Ground();
    auto* a = ground->AddComponent<ContactLog>();
    auto* b = ground->AddComponent<ContactLog>();
    Entity* ball = Make("ball", {0, 1});
    Body(ball);
    Circle(ball, 0.5f);
    Steps(30);
    EXPECT_EQ(a->Count("CE:ball"), 1);
    EXPECT_EQ(b->Count("CE:ball"), 1);
    // A disabled component hears nothing.
    b->enabled(false);
    int before = b->Count("CS:ball");
    Steps(3);
    EXPECT_EQ(b->Count("CS:ball"), before);
    EXPECT_GT(a->Count("CS:ball"), before);
}

}  // namespace
}  // namespace sr
