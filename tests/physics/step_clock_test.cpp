// Box2D's profiling timers are replaced program-wide (engine/physics/Box2DTimer.cpp): a step
// asks no clock. The library's own timer would measure the sleep below.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <chrono>
#include <thread>

namespace sr {
namespace {

TEST(Box2DTimer, StepsReadNoClock) {
    b2Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(timer.GetMilliseconds(), 0.f);

    b2World world({0, -10});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.f);
    world.Step(1.f / 50, 8, 3);
    EXPECT_EQ(world.GetProfile().step, 0.f);
    EXPECT_LT(body->GetPosition().y, 0.f);  // the step itself still ran
}

}  // namespace
}  // namespace sr
