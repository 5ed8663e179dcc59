// The vehicle the game is built around: a body on two wheel joints, driven by torque on its
// wheels, over one-sided chain ground; and the joints' run-time settings.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace sr {
namespace {

// Turns every wheel each fixed step, as the bus does while a finger holds it forwards.
struct WheelDrive : Component {
    std::vector<Ref<Rigidbody2D>> wheels;
    float torque = 0;  // negative drives to the right
    void FixedUpdate() override {
        for (auto& w : wheels)
            if (w) w->AddTorque(torque);
    }
};

class Vehicle : public PhysicsTest {
protected:
    Entity* chassis = nullptr;
    WheelJoint2D* joints[2] = {};
    Rigidbody2D* wheelBodies[2] = {};

    void BuildCar(Vec2 at) {
        chassis = Make("car", at);
        auto* rb = Body(chassis);
        Box(chassis, {2.4f, 0.5f});
        rb->mass(6);
        rb->centerOfMass({0, -0.2f});
        const char* names[2] = {"LeftWheel", "RightWheel"};
        for (int i = 0; i < 2; ++i) {
            float x = i == 0 ? -0.9f : 0.9f;
            Entity* w = Make(names[i], at + Vec2{x, -0.55f}, chassis);  // wheels under the body
            w->tag = names[i];
            wheelBodies[i] = Body(w);
            wheelBodies[i]->mass(1);
            Circle(w, 0.4f)->friction = 1.5f;
            w->GetComponent<CircleCollider2D>()->Refresh();
            auto* j = chassis->AddComponent<WheelJoint2D>();
            j->enabled(false);  // configure, then connect
            j->connectedBody = wheelBodies[i];
            j->anchor = {x, -0.55f};
            j->suspension = {0.7f, 4, 90};
            j->enabled(true);
            ASSERT_TRUE(j->isConnected());
            joints[i] = j;
        }
    }
};

// Ground listed right to left, as one-sided chains need: a flat run, then a bumpy slope.
std::vector<Vec2> BumpySlope() {
    std::vector<Vec2> pts;
    for (float x = 40; x >= -10; x -= 0.5f) {
        float y = x <= 0 ? 0 : x * 0.15f + 0.12f * std::sin(x * 2.5f);
        pts.push_back({x, y});
    }
    return pts;
}

TEST_F(Vehicle, TwoWheeledCarClimbsABumpyChainSlopeOnWheelTorque) {
    Entity* ground = Make("ground", {0, 0});
    ground->tag = "Land";
    auto* chain = ground->AddComponent<ChainCollider2D>();
    chain->points = BumpySlope();
    chain->Refresh();
    BuildCar({-5, 1.5f});
    Steps(50);  // settles on its springs
    EXPECT_NEAR(chassis->transform().position().x, -5, 0.2);
    float sag = joints[0]->jointTranslation();
    EXPECT_GT(sag, 0);  // the body sits down onto its springs: the wheels ride up the axis
    EXPECT_LT(sag, 0.5f);

    auto* drive = chassis->AddComponent<WheelDrive>();
    drive->wheels = {wheelBodies[0], wheelBodies[1]};
    drive->torque = -25;
    float topY = 0;
    float worstTilt = 0;
    for (int i = 0; i < 20 * 50 && chassis->transform().position().x < 25; ++i) {
        Steps(1);
        topY = std::max(topY, chassis->transform().position().y);
        worstTilt = std::max(worstTilt, std::fabs(DeltaAngle(0, chassis->transform().eulerAngles().z)));
    }
    EXPECT_GT(chassis->transform().position().x, 25);   // up the slope within 20 s
    EXPECT_GT(topY, 25 * 0.15f);                         // and so higher up
    EXPECT_LT(worstTilt, 45);                            // on its wheels all the way
    EXPECT_LT(joints[0]->jointSpeed(), 0);               // wheels turning clockwise
    for (auto* w : wheelBodies)  // the wheels stayed on their axles
        EXPECT_LT(Vec2::Distance(w->position(), chassis->GetComponent<Rigidbody2D>()->position()), 1.5f);
}

TEST_F(Vehicle, ChainGroundIsSolidFromAboveOnly) {
    Entity* ground = Make("ground", {0, 0});
    auto* chain = ground->AddComponent<ChainCollider2D>();
    chain->points = {{5, 0}, {-5, 0}};  // right to left: solid side up
    chain->Refresh();
    Entity* fromAbove = Make("above", {-2, 1});
    Body(fromAbove);
    Circle(fromAbove, 0.3f);
    Entity* fromBelow = Make("below", {2, -1});
    auto* rb = Body(fromBelow);
    Circle(fromBelow, 0.3f);
    rb->velocity({0, 8});  // thrown up through the road
    Steps(100);
    EXPECT_NEAR(fromAbove->transform().position().y, 0.3f, 0.03);
    EXPECT_NEAR(fromBelow->transform().position().y, 0.3f, 0.03);  // came through, landed on top
    EXPECT_GT(rb->velocity().y, -0.5f);
}

TEST_F(Vehicle, SuspensionIsReadableAndWritableWhileDriving) {
    Entity* ground = Ground();
    (void)ground;
    BuildCar({0, 1.5f});
    Steps(60);
    float softSag = joints[0]->jointTranslation();
    JointSuspension2D stiff{0.7f, 12, 90};
    joints[0]->SetSuspension(stiff);
    joints[1]->suspension = stiff;  // a field written directly counts from the next step
    EXPECT_EQ(joints[0]->GetSuspension(), stiff);
    Steps(60);
    float stiffSag = joints[0]->jointTranslation();
    EXPECT_NEAR(joints[1]->jointTranslation(), stiffSag, 0.01);
    EXPECT_GT(stiffSag, 0);
    EXPECT_GT(softSag, stiffSag * 4);  // much deeper on soft springs

    // Turning the axis rebuilds the joint where the wheel is; nothing jumps.
    Vec2 wheelAt = wheelBodies[1]->position();
    for (auto* j : joints) j->SetSuspension({0.7f, 10, 80});
    EXPECT_TRUE(joints[1]->isConnected());
    EXPECT_FLOAT_EQ(joints[1]->GetSuspension().angle, 80);
    Steps(5);
    EXPECT_LT(Vec2::Distance(wheelBodies[1]->position(), wheelAt), 0.05f);

    // Frequency 0 holds the wheel rigid rather than letting it slide off.
    for (auto* j : joints) j->SetSuspension({0, 0, 90});
    Steps(60);
    EXPECT_NEAR(joints[0]->jointTranslation(), 0, 0.02);
}

TEST_F(Vehicle, HingeHoldsUntilDisabled) {
    Entity* balloon = Make("balloon", {0, 5});
    Body(balloon);
    Circle(balloon, 0.5f);
    auto* hinge = balloon->AddComponent<HingeJoint2D>();
    hinge->enabled(false);
    hinge->anchor = {0, 1};  // the string's top, fixed in the world
    hinge->enabled(true);
    ASSERT_TRUE(hinge->isConnected());
    balloon->GetComponent<Rigidbody2D>()->velocity({3, 0});
    Steps(100);
    EXPECT_NEAR(Vec2::Distance(balloon->transform().position().xy(), {0, 6}), 1, 0.02);
    // A motor switched on from code turns it about the pin.
    hinge->useMotor = true;
    hinge->motor = {90, 1000};
    Steps(50);
    EXPECT_NEAR(balloon->GetComponent<Rigidbody2D>()->angularVelocity(), 90, 1);
    hinge->enabled(false);
    EXPECT_FALSE(hinge->isConnected());
    Steps(50);
    EXPECT_LT(balloon->transform().position().y, 2);
}

TEST_F(Vehicle, DestroyingAWheelTakesItsJointWithIt) {
    Ground();
    BuildCar({0, 1.5f});
    Steps(10);
    Destroy(&wheelBodies[0]->entity());
    Steps(1);
    EXPECT_FALSE(joints[0]->isConnected());
    EXPECT_TRUE(joints[1]->isConnected());
    Steps(30);  // still simulates on one wheel
    EXPECT_GT(chassis->transform().position().y, 0);
}

}  // namespace
}  // namespace sr
