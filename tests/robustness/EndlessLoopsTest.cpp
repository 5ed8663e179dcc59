// Every loop over simulated time has a bound: a tiny duration, rate or interval never
// stalls a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineHarness.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenClock.h"

namespace sr {
namespace {

// Each case is written straight into the component's public fields, past the document reader, so
// even infinity and NaN reach the emission code.
struct Emission {
    float duration, rate;
    bool loop;
};

class TinyParticleCycles : public ::testing::TestWithParam<Emission> {};

TEST_P(TinyParticleCycles, FinishTheFrameWithinTheParticleCap) {
    EngineHarness h;
    Entity* e = h.Spawn(R"({"entities":[{"name":"p","components":[{"type":"ParticleSystem","maxParticles":50}]}]})")[0];
    auto* ps = e->GetComponent<ParticleSystem>();
    ps->duration = GetParam().duration;
    ps->emissionRate = GetParam().rate;
    ps->loop = GetParam().loop;
    ps->bursts.push_back({0.f, 3});
    ps->Play();
    h.Frames(5);
    // Ten seconds arrive in one call: with a duration of 1e-9 that spans about 1e10 cycles, so a
    // loop going cycle by cycle would not come back.
    ps->Simulate(10.f);
    EXPECT_LE(ps->particleCount(), 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, TinyParticleCycles,
                         ::testing::Values(Emission{0.f, 10.f, true}, Emission{1e-9f, 10.f, true},
                                           Emission{1e-30f, 1e30f, true}, Emission{1e-6f, 1e9f, false},
                                           Emission{5.f, std::numeric_limits<float>::infinity(), true},
                                           Emission{5.f, std::nanf(""), true}, Emission{-1.f, 10.f, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Ping-pong reflects any overshoot in one step, as a run of small steps would.
TEST(PingPongTween, LongStepsReflectLikeManySmallOnes) {
    // With a duration of 1, a step of 0.3 stays short of the end, 1.7 turns once and comes back to
    // 0.3, 2.3 turns twice and 10.25 ten times, so both directions are covered.
    for (float dt : {0.3f, 1.7f, 2.3f, 3.9f, 10.25f}) {
        TweenClock big, small;
        big.style = small.style = TweenStyle::PingPong;
        big.duration = small.duration = 1;
        big.Restart(true);
        small.Restart(true);
        big.Advance(dt);
        // The same time in 1000 steps adds up rounding, hence the tolerance of 2e-3.
        for (int i = 0; i < 1000; ++i) small.Advance(dt / 1000);
        EXPECT_NEAR(big.factor(), small.factor(), 2e-3) << dt;
        EXPECT_EQ(big.forward(), small.forward()) << dt;
    }
    TweenClock tiny;
    tiny.style = TweenStyle::PingPong;
    tiny.duration = 1e-30f;
    tiny.Restart(true);
    tiny.Advance(1.f);
    // One second is about 1e30 passes here, so the exact position means nothing and just the range
    // is checked.
    EXPECT_GE(tiny.factor(), 0.f);
    EXPECT_LE(tiny.factor(), 1.f);
}

class Ticker : public Component {
public:
    int calls = 0;
    // InvokeRepeating is given the method by name, so the name has to be registered here.
    void Reflect(Fields& f) override { f.method("Tick", &Ticker::Tick); }
    void Tick() { ++calls; }
};
SR_COMPONENT(Ticker);

TEST(InvokeRepeating, ATinyIntervalCatchesUpABoundedNumberOfTimesAFrame) {
    EngineHarness h;
    Entity* e = h.Spawn(R"({"entities":[{"name":"t","components":[{"type":"Ticker"}]}]})")[0];
    auto* t = e->GetComponent<Ticker>();
    t->InvokeRepeating("Tick", 0.f, 1e-9f);
    h.Frames(3);
    EXPECT_GT(t->calls, 0);
    // 64 calls for each of the 3 frames and one more make 193; a frame of 1/60 s at this interval
    // would otherwise owe over 16 million.
    EXPECT_LE(t->calls, 3 * 64 + 1);
    t->CancelInvoke();
}

}  // namespace
}  // namespace sr
