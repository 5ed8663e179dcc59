// The slider and the spring joint in the real world: what they hold, their limits and motor,
// fields changed while running, and both read from documents.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace sr {
namespace {

using Joints = PhysicsTest;

// A 1 kg block at (x, y) with `joint` (a component object) tied to the world.
std::string Block(float x, float y, const std::string& joint, const std::string& rest = "") {
    return R"({ "entities": [
      { "id": 1, "name": "block", "transform": { "position": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(, 0] },
        "components": [ { "type": "Rigidbody2D", "mass": 1 }, { "type": "BoxCollider2D", "size": [1, 1] }, )" + joint +
           R"( ] } )" + rest + R"( ] })";
}

TEST_F(Joints, ASliderHoldsItsLineAndStopsAtItsLimits) {
    auto roots = h.Spawn(Block(2, 5, R"({ "type": "SliderJoint2D", "angle": 90, "useLimits": true,
                                          "limits": { "min": -3, "max": 1 } })"));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
    auto* slider = roots[0]->GetComponent<SliderJoint2D>();
    ASSERT_TRUE(slider->isConnected());
    auto* rb = roots[0]->GetComponent<Rigidbody2D>();
    rb->velocity({4, 0});
    rb->angularVelocity(200);
    Steps(100);
    // Straight down its rail to the lower limit: no sideways drift, no turn.
    EXPECT_NEAR(roots[0]->transform().position().x, 2, 0.01f);
    EXPECT_NEAR(roots[0]->transform().position().y, 2, 0.02f);
    EXPECT_NEAR(slider->jointTranslation(), -3, 0.02f);
    EXPECT_NEAR(rb->rotation(), 0, 0.5f);

    // Limits are changed from code; written the wrong way round they still mean the same stretch.
    slider->limits = {-1, -4};
    Steps(50);
    EXPECT_NEAR(slider->jointTranslation(), -4, 0.02f);
}

TEST_F(Joints, ASliderMotorPushesWithTheForceItIsGiven) {
    auto roots = h.Spawn(Block(0, 0, R"({ "type": "SliderJoint2D", "angle": 90, "useMotor": true,
                                          "motor": { "motorSpeed": 1.5, "maxMotorTorque": 100 },
                                          "useLimits": true, "limits": { "min": -10, "max": 2 } })"));
    auto* slider = roots[0]->GetComponent<SliderJoint2D>();
    Steps(25);
    EXPECT_NEAR(slider->jointSpeed(), 1.5f, 0.05f) << "strong enough to lift the block at its speed";
    Steps(100);
    EXPECT_NEAR(slider->jointTranslation(), 2, 0.02f);
    // Too weak to hold one kilogram against gravity: the block sinks however fast the motor asks.
    slider->motor.maxMotorTorque = 4;
    Steps(25);
    EXPECT_LT(slider->jointSpeed(), -1);
    slider->SetUseMotor(false);
    Steps(100);
    EXPECT_NEAR(slider->jointTranslation(), -10, 0.02f);
}

// A deck slides along the line of the body it is tied to, and its line can be turned while it
// runs: the joint is rebuilt along the new line from where the deck stands.
TEST_F(Joints, ASliderFollowsItsConnectedBodyAndATurnedLine) {
    auto roots = h.Spawn(Block(0, 3, R"({ "type": "SliderJoint2D", "connectedBody": { "ref": 2 }, "angle": 0 })",
                               R"(, { "id": 2, "name": "frame", "transform": { "position": [0, 0, 0], "rotation": [0, 0, 90] },
                                   "components": [ { "type": "Rigidbody2D", "bodyType": "Kinematic" } ] })"));
    ASSERT_EQ(roots.size(), 2u);
    auto* slider = roots[0]->GetComponent<SliderJoint2D>();
    ASSERT_TRUE(slider->isConnected());
    // The frame is turned a quarter: its x axis points up, so the block falls along it.
    Steps(50);
    EXPECT_NEAR(roots[0]->transform().position().x, 0, 0.01f);
    EXPECT_LT(roots[0]->transform().position().y, -1);
    EXPECT_LT(slider->jointTranslation(), -4) << "down is negative along the frame's x";
    // Across the frame's axes now: the block can no longer fall.
    slider->angle = 90;
    roots[0]->GetComponent<Rigidbody2D>()->velocity({0, 0});
    Steps(1);
    const float y = roots[0]->transform().position().y;
    Steps(50);
    EXPECT_NEAR(roots[0]->transform().position().y, y, 0.01f);
    EXPECT_NEAR(slider->jointTranslation(), 0, 0.01f);
}

// A block on a spring from a point above it settles where the spring's pull meets gravity:
// a stretch of g / (2 pi f)^2 below its rest length, whatever the block weighs.
TEST_F(Joints, ASpringSettlesWhereItsPullMeetsGravityAndIsReworkedForANewMass) {
    auto roots = h.Spawn(Block(0, 2, R"({ "type": "SpringJoint2D", "connectedAnchor": [0, 4],
                                          "autoConfigureConnectedAnchor": false,
                                          "frequency": 2, "dampingRatio": 1 })"));
    auto* spring = roots[0]->GetComponent<SpringJoint2D>();
    ASSERT_TRUE(spring->isConnected());
    EXPECT_FLOAT_EQ(spring->distance, 2) << "taken from the anchors";
    const float w = 2 * 3.14159265f * 2;
    const float stretch = -Physics2D::gravity().y / (w * w);
    Steps(200);
    EXPECT_NEAR(spring->jointLength(), 2 + stretch, 0.01f);
    roots[0]->GetComponent<Rigidbody2D>()->mass(4);
    Steps(200);
    EXPECT_NEAR(spring->jointLength(), 2 + stretch, 0.01f) << "a spring worked out for the old mass sags";
    // A shorter rest length from code pulls the block up.
    spring->distance = 1;
    Steps(200);
    EXPECT_NEAR(spring->jointLength(), 1 + stretch, 0.01f);
}

struct SpringCase {
    const char* name;
    const char* fields;
    float startLength, minSeen, maxSeen;  // the anchors' distance stays within [minSeen, maxSeen]
};

// Without a spring the joint is a rod; with limits, a rope: slack inside them, taut at the end.
TEST_F(Joints, ARodKeepsItsLengthAndARopeOnlyItsEnd) {
    const SpringCase cases[] = {
        {"rod", R"("frequency": 0)", 2, 1.98f, 2.02f},
        {"rope", R"("frequency": 0, "useLimits": true, "limits": { "min": 0, "max": 3 })", 2, 1.9f, 3.03f},
        {"limited spring", R"("frequency": 0.5, "useLimits": true, "limits": { "min": 1.5, "max": 2.5 })", 2, 1.48f,
         2.53f},
    };
    for (const SpringCase& c : cases) {
        // Swung out sideways from a point 2 units above.
        auto roots = h.Spawn(Block(0, 0, std::string(R"({ "type": "SpringJoint2D", "connectedAnchor": [0, 2],
                                          "autoConfigureConnectedAnchor": false, )") + c.fields + " }"));
        auto* spring = roots[0]->GetComponent<SpringJoint2D>();
        ASSERT_TRUE(spring->isConnected()) << c.name;
        roots[0]->GetComponent<Rigidbody2D>()->velocity({5, 0});
        float lo = 100, hi = 0;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            lo = std::min(lo, spring->jointLength());
            hi = std::max(hi, spring->jointLength());
        }
        EXPECT_GE(lo, c.minSeen) << c.name;
        EXPECT_LE(hi, c.maxSeen) << c.name;
        EXPECT_GT(hi, c.maxSeen - 0.1f) << c.name << ": the block should reach the end of its reach";
        Destroy(roots[0]);
        Steps(1);
    }
}

}  // namespace
}  // namespace sr
