// Particle systems and trails over game time.
#include "RenderFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace sr::test {
namespace {

class Effects : public RenderTest {
protected:
    // Half a height of 1.5 units on 300 px makes 100 px a unit, with the world origin at pixel
    // (200, 150).
    void SetUp() override {
        Boot("software");
        OrthoCamera(1.5f);
    }
    // Returns a stopped system, so that emission begins when a test calls Play or Emit. With both
    // maxima at 0, particles get exactly startSpeed and startLifetime, which the exact counts and
    // positions below depend on.
    ParticleSystem* MakeSystem() {
        Entity* e = Entity::Create("fx");
        auto* ps = e->AddComponent<ParticleSystem>();
        ps->Stop(true);
        ps->startSpeedMax = 0;
        ps->startLifetimeMax = 0;
        return ps;
    }
};

TEST_F(Effects, RateBurstsLifetimeAndStop) {
    ParticleSystem* ps = MakeSystem();
    ps->emissionRate = 50;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0.f, 20}, {0.25f, 5}};
    ps->duration = 1;
    ps->loop = false;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 20 + 5);  // burst at 0 and 0.1 s of 50/s
    ps->Simulate(0.2f);
    // The second step runs from 0.1 to 0.3 s: 0.2 s at 50 a second gives 10, and the burst at 0.25
    // s adds 5.
    EXPECT_EQ(ps->particleCount(), 20 + 5 + 10 + 5);
    ps->Simulate(0.3f);  // t = 0.6: the first 25 have lived their 0.5 s
    EXPECT_EQ(ps->particleCount(), 10 + 5 + 15);
    EXPECT_NEAR(ps->time(), 0.6f, 1e-5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.3f);
    // A particle's age counts from the end of the step that emitted it. At t = 0.9 the last 15 are
    // 0.3 s old and stay, while the 15 from the step before are 0.6 s old and gone.
    EXPECT_EQ(ps->particleCount(), 15);  // no more emission; those alive live on
    ps->Simulate(1);
    EXPECT_EQ(ps->particleCount(), 0);
    // A one-shot ends by itself after its duration.
    ps->Play();
    ps->Simulate(1.2f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Effects, LoopingRestartsBurstsAndEmissionSwitch) {
    ParticleSystem* ps = MakeSystem();
    ps->emissionRate = 0;
    // Longer than the whole test, so the particle count equals the number ever emitted.
    ps->startLifetime = 10;
    ps->bursts = {{0.f, 3}};
    ps->duration = 1;
    ps->loop = true;
    ps->Play();
    ps->Simulate(0.5f);
    ps->Simulate(1.0f);  // into the second cycle
    // The burst at time 0 fires once per cycle: at 0 and again when the clock passes 1 s, so 3 +
    // 3.
    EXPECT_EQ(ps->particleCount(), 6);
    ps->emissionEnabled = false;
    ps->Simulate(1.0f);
    // The clock reaches 2.5 s and passes the start of a third cycle, yet no burst is added. The
    // system goes on playing; it merely stops emitting.
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(Effects, GravityAndSimulationSpace) {
    ParticleSystem* local = MakeSystem();
    local->emissionRate = 0;
    local->startSpeed = 0;
    local->startLifetime = 5;
    local->gravityModifier = 1;
    local->Emit(1);
    local->Simulate(1);
    // Velocity is updated before position, so a single 1 s step moves the particle the full 9.81.
    // Moving first would give 0, and the exact integral would give about 4.9.
    EXPECT_NEAR(local->particles()[0].position.y, -9.81f, 1e-3);  // one step of 1 s
    local->gravityModifier = 0;
    // The first system never sets its space, so this test also pins local space as the default.
    ParticleSystem* world = MakeSystem();
    world->simulationSpace = ParticleSystem::SimulationSpace::World;
    world->startSpeed = 0;
    world->Emit(1);
    // Both emitters move after emitting and nothing is simulated in between, so bounds must use
    // the current transform for the local system.
    local->transform().position({2, 0, 0});
    world->transform().position({2, 0, 0});
    EXPECT_NEAR(local->bounds().center().x, 2, 0.01);   // follows its entity
    EXPECT_NEAR(world->bounds().center().x, 0, 0.01);   // stays where it was emitted
}

TEST_F(Effects, EmitsAlongForwardSoRotatedEmittersSprayUp) {
    struct Case {
        Vec3 euler;
        Vec3 direction;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{-90, 0, 0}, {0, 1, 0}},
        {{-90, 90, -90}, {0, 1, 0}},  // a splash at rest: straight up
        {{-45, 90, -90}, {0.7071f, 0.7071f, 0}},  // tilted along x by the wheel's speed
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem();
        // No spread, and a speed of 2 over 0.5 s is exactly one unit, so the particle's position
        // can be compared with the unit direction itself.
        ps->shapeAngle = 0;
        ps->startSpeed = 2;
        ps->startLifetime = 10;
        ps->transform().localEulerAngles(c.euler);
        ps->Emit(1);
        ps->Simulate(0.5f);
        Vec3 at = ps->bounds().center();
        EXPECT_NEAR(at.x, c.direction.x, 1e-3) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_NEAR(at.y, c.direction.y, 1e-3);
        EXPECT_NEAR(at.z, c.direction.z, 1e-3);
        Destroy(&ps->entity());
    }
    // A wide cone spreads the particles, all of them in front of the emitter.
    ParticleSystem* wide = MakeSystem();
    wide->shapeAngle = 60;
    wide->startLifetime = 10;
    wide->Emit(200);
    wide->Simulate(0.1f);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : wide->particles()) {
        // A direction at most 60 degrees off the axis keeps at least cos 60 = 0.5 of its speed
        // along z.
        EXPECT_GE(p.velocity.z, std::cos(60 * kDeg2Rad) * wide->startSpeed - 1e-3f);
        minX = std::min(minX, p.velocity.x);
        maxX = std::max(maxX, p.velocity.x);
    }
    EXPECT_LT(minX, -1);
    EXPECT_GT(maxX, 1);
}

TEST_F(Effects, UpdateRunsOnGameTimeAndDrawsDots) {
    ParticleSystem* ps = MakeSystem();
    ps->startSpeed = 0;
    ps->startSize = 0.5f;
    ps->startColor = {0, 1, 0, 1};
    ps->emissionRate = 60;
    ps->startLifetime = 5;
    ps->Play();
    harness->Seconds(0.5);
    int n = ps->particleCount();
    // 60 a second for half a second is 30; the tolerance allows for where the frame steps fall.
    EXPECT_NEAR(n, 30, 2);
    Time::timeScale(0);
    harness->Seconds(0.5);
    // With game time stopped, nothing is emitted and nothing ages.
    EXPECT_EQ(ps->particleCount(), n);
    Time::timeScale(1);
    // Without speed the dots lie on top of each other at the centre of the screen, each 50 px
    // across.
    Color32 c = Pixel(200, 150);
    EXPECT_GT(c.g, 200) << c;
    EXPECT_LT(c.r, 10);
}

TEST_F(Effects, TrailFollowsAndFades) {
    Entity* e = Entity::Create("trail");
    auto* trail = e->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = 0.2f;
    trail->endWidth = 0.2f;
    trail->endColor = {1, 1, 1, 1};
    trail->minVertexDistance = 0.05f;
    // Eleven positions from -1.5 to 1.5, each 0.3 apart and so beyond minVertexDistance, which
    // lets every frame add a point.
    for (int i = 0; i <= 10; ++i) {
        e->transform().position({-1.5f + 0.3f * float(i), 0, 0});
        harness->Frame();
    }
    EXPECT_GE(trail->positionCount(), 10);
    Draw();
    EXPECT_GT(At(200, 150).r, 200);  // the ribbon passes the centre
    // The ribbon covers y 140 to 160, so 170 is clearly outside.
    EXPECT_LT(At(200, 170).r, 10);   // and is 20 px wide
    harness->Seconds(0.6);           // standing still: the old points expire
    EXPECT_LE(trail->positionCount(), 1);
    // Switching off before the move must forget the old points; otherwise the ribbon would be
    // drawn from the old place to the new one.
    e->SetActive(false);
    e->transform().position({0, 1, 0});
    e->SetActive(true);
    harness->Frame();
    EXPECT_EQ(trail->positionCount(), 1);  // no streak across the jump
}

}  // namespace
}  // namespace sr::test
