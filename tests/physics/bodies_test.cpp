// Rigid bodies and the entity tree: poses both ways, kinematic switching, forces in the
// body's own axes, mass settings, layers and ignored pairs, and loading from documents.
#include "PhysicsFixture.h"
#include "engine/core/Document.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace sr {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, FallsUnderGravityAndWritesItsPoseBack) {
    Entity* e = Make("box", {1, 10});
    auto* rb = Body(e);
    Box(e, {1, 1});
    Steps(50);  // one second
    // 9.81 m/s^2 for 1 s: about 4.9 m down (semi-implicit Euler lands a little further).
    EXPECT_NEAR(e->transform().position().y, 10 - 4.9f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(e->transform().position().x, 1);
    EXPECT_FLOAT_EQ(rb->position().y, e->transform().position().y);
}

TEST_F(Bodies, MovingTheEntityMovesTheBody) {
    Ground();
    Entity* e = RestingBall();
    auto* rb = e->GetComponent<Rigidbody2D>();
    Steps(20);
    e->transform().position({5, 3, 0});
    e->transform().localEulerAngles({0, 0, 30});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-3);
    EXPECT_NEAR(rb->position().y, 3, 0.02);  // one step of falling
    EXPECT_NEAR(rb->rotation(), 30, 0.5);
    // A parent moved from code carries its children's bodies.
    Entity* holder = Make("holder", {0, 20});
    Entity* child = Make("child", {0, 20}, holder);
    auto* crb = Body(child);
    crb->gravityScale(0);
    Circle(child, 0.2f);
    holder->transform().position({-7, 20, 0});
    Steps(1);
    EXPECT_NEAR(crb->position().x, -7, 1e-3);
}

TEST_F(Bodies, KinematicChildIsCarriedByItsMovingParent) {
    // A seated passenger: kinematic, parented under a dynamic vehicle that the physics moves.
    Entity* bus = Make("bus", {0, 5});
    auto* brb = Body(bus);
    brb->gravityScale(0);
    Box(bus, {3, 1});
    Entity* dino = Make("dino", {0.5f, 6.f}, bus);  // clear of the bus's own box
    auto* drb = Body(dino, RigidbodyType2D::Kinematic);
    Circle(dino, 0.2f);
    brb->velocity({4, 0});
    Steps(25);
    EXPECT_NEAR(bus->transform().position().x, 2, 0.01);
    EXPECT_NEAR(dino->transform().position().x, 2.5f, 0.1);
    EXPECT_NEAR(drb->position().x, dino->transform().position().x, 0.1);
    EXPECT_NEAR(dino->transform().localPosition().x, 0.5f, 1e-3);  // still in its seat
}

TEST_F(Bodies, CollidersBelongToTheNearestBodyAbove) {
    Ground();
    // A collider two levels below a body moves with it.
    Entity* cart = Make("cart", {0, 3});
    auto* rb = Body(cart);
    Entity* frame = Make("frame", {0, 3}, cart);
    Entity* bumper = Make("bumper", {1, 3}, frame);
    auto* bc = Box(bumper, {0.5f, 0.5f});
    EXPECT_EQ(bc->attachedRigidbody(), rb);
    Steps(60);
    EXPECT_NEAR(cart->transform().position().y, 0.25f, 0.03);  // rests on the bumper's box
    // Without a body a collider stands still; given one later, it falls.
    Entity* crate = Make("crate", {-5, 4});
    auto* cc = Box(crate, {1, 1});
    EXPECT_EQ(cc->attachedRigidbody(), nullptr);
    Steps(20);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 4);
    auto* crb = crate->AddComponent<Rigidbody2D>();
    EXPECT_EQ(cc->attachedRigidbody(), crb);
    Steps(60);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03);
    // Its body removed, it stays where it came to rest, and still holds things up.
    Destroy(crb);
    Steps(1);
    EXPECT_EQ(cc->attachedRigidbody(), nullptr);
    Entity* ball = Make("ball", {-5, 2});
    Body(ball);
    Circle(ball, 0.25f);
    Steps(60);
    EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.03);
}

// Bodies nested three deep: a collider belongs to the nearest one above it, so a body added or
// removed in the middle takes over or hands back only the colliders between it and the next.
TEST_F(Bodies, ABodyAddedOrRemovedInTheMiddleMovesOnlyTheCollidersBetween) {
    Entity* truck = Make("truck", {0, 5});
    auto* top = Body(truck);
    Entity* bed = Make("bed", {0, 5}, truck);
    Entity* crate = Make("crate", {0, 5.5f}, bed);
    auto* crateBox = Box(crate, {0.5f, 0.5f});
    Entity* ball = Make("ball", {1, 5.5f}, bed);
    auto* ballBody = Body(ball);
    auto* ballCircle = Circle(ball, 0.25f);
    ASSERT_EQ(crateBox->attachedRigidbody(), top);
    ASSERT_EQ(ballCircle->attachedRigidbody(), ballBody);

    auto* middle = bed->AddComponent<Rigidbody2D>();
    EXPECT_EQ(crateBox->attachedRigidbody(), middle);
    EXPECT_EQ(ballCircle->attachedRigidbody(), ballBody);  // has its own
    Destroy(middle);
    Steps(1);
    EXPECT_EQ(crateBox->attachedRigidbody(), top);
    EXPECT_EQ(ballCircle->attachedRigidbody(), ballBody);
    Destroy(ballBody);
    Steps(1);
    EXPECT_EQ(ballCircle->attachedRigidbody(), top);
    Destroy(top);
    Steps(1);
    EXPECT_EQ(crateBox->attachedRigidbody(), nullptr);
    EXPECT_EQ(ballCircle->attachedRigidbody(), nullptr);
    EXPECT_TRUE(crateBox->OverlapPoint(crate->transform().position().xy()));  // still in the world, standing still
}

TEST_F(Bodies, CollidersFollowTheirEntitysScale) {
    Ground();
    Entity* ball = Make("gold", {0, 1});
    Body(ball);
    Circle(ball, 0.5f);
    Steps(30);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02);
    ball->transform().localScale({0.2f, 0.2f, 1});  // shrinks where it stands, then settles
    Steps(30);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.02);
    // A static collider's entity can be moved and scaled too.
    Entity* shelf = Make("shelf", {10, 2});
    Box(shelf, {1, 0.2f});
    shelf->transform().position({20, 2, 0});
    shelf->transform().localScale({4, 1, 1});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({21.8f, 2}), shelf->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({10, 2}), nullptr);
}

TEST_F(Bodies, KinematicSwitchKeepsPoseAndStopsGravity) {
    Entity* e = Make("sign", {2, 8});
    auto* rb = Body(e);
    Box(e, {2, 1});
    e->transform().localEulerAngles({0, 0, 15});
    Steps(10);
    Vec3 before = e->transform().position();
    rb->isKinematic(true);
    rb->velocity({});
    EXPECT_EQ(e->transform().position(), before);
    Steps(20);
    EXPECT_NEAR(e->transform().position().y, before.y, 1e-5);
    EXPECT_NEAR(e->transform().position().x, before.x, 1e-5);
    EXPECT_NEAR(rb->rotation(), 15, 1e-3);
    rb->isKinematic(false);
    EXPECT_NEAR(e->transform().position().y, before.y, 1e-5);
    Steps(10);
    EXPECT_LT(e->transform().position().y, before.y - 0.1f);  // falls again
}

TEST_F(Bodies, RelativeForceAndTorqueActInTheBodysAxes) {
    Entity* e = Make("rocket", {0, 0});
    auto* rb = Body(e);
    rb->gravityScale(0);
    Box(e, {1, 1});
    rb->mass(2);
    e->transform().localEulerAngles({0, 0, 90});  // its x axis points up
    Steps(1);
    rb->AddRelativeForce({10, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 5, 1e-4);  // 10 N s on 2 kg
    rb->velocity({});
    rb->AddForce({10, 0}, ForceMode2D::Impulse);  // world axes
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4);
    rb->velocity({});
    // A continuous force for one step: dv = F / m * dt.
    rb->AddRelativeForce({0, 100});  // the body's up is world -x
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, -100 / 2.f * 0.02f, 1e-3);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-3);
    float inertia = rb->inertia();
    ASSERT_GT(inertia, 0);
    rb->AddTorque(3, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), 3 / inertia * kRad2Deg, 1e-2);
}

TEST_F(Bodies, MassCentreAndFrozenRotation) {
    Entity* e = Make("bus", {0, 3});
    auto* rb = Body(e);
    Box(e, {4, 1});
    rb->mass(4);
    EXPECT_FLOAT_EQ(rb->mass(), 4);
    EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-5);
    rb->centerOfMass({0.5f, -0.25f});
    Circle(e, 0.3f);  // a new collider does not move a centre set by hand
    EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-5);
    EXPECT_NEAR(rb->centerOfMass().y, -0.25f, 1e-5);
    EXPECT_FLOAT_EQ(rb->mass(), 4);
    // Inertia of the 4 x 1 box scaled to 4 kg: m (w^2 + h^2) / 12 about its centre.
    rb->freezeRotation(true);
    rb->AddTorque(50, ForceMode2D::Impulse);
    Steps(5);
    EXPECT_NEAR(rb->rotation(), 0, 1e-4);
    rb->freezeRotation(false);
    EXPECT_NEAR(rb->inertia(), 4 * (4 * 4 + 1 * 1) / 12.f + 0.f, 0.5f);
}

TEST_F(Bodies, FrozenPositionAxisHoldsAgainstGravity) {
    Entity* e = Make("title", {0, 4});
    auto* rb = Body(e);
    Box(e, {1, 1});
    rb->constraints(RigidbodyConstraints2D::FreezePositionY);
    rb->velocity({1, 0});
    Steps(25);
    EXPECT_NEAR(e->transform().position().y, 4, 1e-4);
    EXPECT_NEAR(e->transform().position().x, 0.5f, 0.01);
    rb->constraints(RigidbodyConstraints2D::None);
    Steps(10);
    EXPECT_LT(e->transform().position().y, 3.9f);
}

TEST_F(Bodies, ProjectLayersAndIgnoredPairs) {
    UseTestLayers();
    EXPECT_EQ(LayerFromName("Default"), 0);
    EXPECT_GE(LayerFromName("UI"), 0);
    ASSERT_EQ(LayerFromName("Props"), 8);
    ASSERT_EQ(LayerFromName("Carts"), 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(LayerFromName("Props"), LayerFromName("Default")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(LayerFromName("Carts"), LayerFromName("Default")));

    Ground();
    auto drop = [&](const char* name, float x, const char* layer) {
        Entity* b = Make(name, {x, 1});
        b->layer = LayerFromName(layer);
        Body(b);
        Circle(b, 0.4f);
        return b;
    };
    Entity* prop = drop("prop", -4, "Props");
    Entity* kept = drop("kept", -2, "Carts");
    Entity* plain = drop("plain", 0, "Default");
    Entity* ghost = drop("ghost", 2, "Default");
    Physics2D::IgnoreCollision(*ghost->GetComponent<CircleCollider2D>(),
                               *Scene::Get().Find("ground")->GetComponent<BoxCollider2D>());
    Steps(50);
    EXPECT_LT(prop->transform().position().y, -2);
    EXPECT_NEAR(kept->transform().position().y, 0.4f, 0.05);
    EXPECT_NEAR(plain->transform().position().y, 0.4f, 0.05);
    EXPECT_LT(ghost->transform().position().y, -2);

    // Props still meet each other.
    Entity* a = Make("a", {10, 5});
    a->layer = LayerFromName("Props");
    Body(a, RigidbodyType2D::Kinematic);
    Box(a, {2, 0.2f});
    Entity* b = drop("b", 10, "Props");
    b->transform().position({10, 6, 0});
    Steps(50);
    EXPECT_NEAR(b->transform().position().y, 5.1f + 0.4f, 0.05);

    // Given back: the pair collides again.
    Physics2D::IgnoreCollision(*ghost->GetComponent<CircleCollider2D>(),
                               *Scene::Get().Find("ground")->GetComponent<BoxCollider2D>(), false);
    ghost->transform().position({2, 1, 0});
    ghost->GetComponent<Rigidbody2D>()->velocity({});
    Steps(50);
    EXPECT_NEAR(ghost->transform().position().y, 0.4f, 0.05);
}

TEST_F(Bodies, DocumentsSetBodiesCollidersAndJoints) {
    UseTestLayers();
    auto roots = h.Spawn(R"({ "entities": [
      { "id": 1, "name": "cart", "layer": "Carts", "transform": { "position": [0, 2, 0] },
        "components": [
          { "type": "Rigidbody2D", "mass": 3, "gravityScale": 2, "drag": 0.5, "angularDrag": 1,
            "bodyType": "Dynamic", "constraints": "FreezeRotation" },
          { "type": "BoxCollider2D", "size": [2, 0.5], "offset": [0, 0.25], "friction": 0.9 },
          { "type": "WheelJoint2D", "connectedBody": {"ref": 2}, "anchor": [0.8, -0.3],
            "suspension": { "dampingRatio": 0.5, "frequency": 6, "angle": 90 },
            "useMotor": true, "motor": { "motorSpeed": -360, "maxMotorTorque": 20 } } ] },
      { "id": 2, "name": "wheel", "transform": { "position": [0.8, 1.7, 0] },
        "components": [ { "type": "Rigidbody2D" }, { "type": "CircleCollider2D", "radius": 0.25, "isTrigger": true } ] },
      { "id": 3, "name": "ramp", "components": [
          { "type": "ChainCollider2D", "points": [[5, 0], [0, 0], [-5, 0]] },
          { "type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]] },
          { "type": "EdgeCollider2D", "points": [[0, 3], [1, 3]] },
          { "type": "HingeJoint2D", "enabled": false } ] } ] })");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
    auto* rb = roots[0]->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 2);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_TRUE(rb->freezeRotation());
    auto* box = roots[0]->GetComponent<BoxCollider2D>();
    Vec2 lo, hi;
    ASSERT_TRUE(box->Bounds(lo, hi));
    EXPECT_NEAR(lo.y, 2, 0.02);
    EXPECT_NEAR(hi.y, 2.5f, 0.02);
    auto* joint = roots[0]->GetComponent<WheelJoint2D>();
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(joint->isConnected());
    EXPECT_FLOAT_EQ(joint->GetSuspension().frequency, 6);
    EXPECT_FLOAT_EQ(joint->motor.motorSpeed, -360);
    EXPECT_TRUE(roots[1]->GetComponent<CircleCollider2D>()->isTrigger);
    EXPECT_FALSE(roots[2]->GetComponent<HingeJoint2D>()->isConnected());
    // The motor turns the wheel clockwise at up to a turn a second.
    Steps(30);
    EXPECT_NEAR(joint->jointSpeed(), -360, 5);
}

// A sign hung on a spring while kinematic, then let go: the spring must hold it once it
// has mass, rather than keep the strength worked out for a massless body.
TEST_F(Bodies, AWheelSpringIsReworkedWhenABodyTurnsDynamic) {
    auto roots = h.Spawn(R"({ "entities": [
      { "id": 1, "name": "nail", "transform": { "position": [0, 3, 0] },
        "components": [ { "type": "Rigidbody2D", "bodyType": "Static" },
          { "type": "WheelJoint2D", "connectedBody": {"ref": 2},
            "suspension": { "dampingRatio": 0.7, "frequency": 3, "angle": 90 } } ] },
      { "id": 2, "name": "sign", "transform": { "position": [0, 3, 0] },
        "components": [ { "type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2 },
          { "type": "BoxCollider2D", "size": [2, 1] } ] } ] })");
    ASSERT_EQ(roots.size(), 2u);
    Steps(5);
    roots[1]->GetComponent<Rigidbody2D>()->bodyType(RigidbodyType2D::Dynamic);
    Steps(200);  // four seconds: settled on the spring
    float y = roots[1]->transform().position().y;
    EXPECT_GT(y, 2.0f) << "the sign fell off its spring";
    EXPECT_LT(y, 3.0f) << "gravity should stretch the spring a little";
}

}  // namespace
}  // namespace sr
