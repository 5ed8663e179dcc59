// The snow road's pools once warm, in the real headless engine with the real game: whole
// frames of "exp_snow" with the bus standing in the first snowfall (BM_SnowfallFrameAllocs),
// under the ball rain (BM_BallRainFrameAllocs) and carrying the bees (BM_BeesFrameAllocs).
// "allocs_per_frame" counts every operator new of a frame (target: none). What is left there is
// not the pools': one-shot sound sources (MultPlay, RandomPlay), the timers that events start
// as routines (a burst of snow, a ball's fade, the horn's delay, the fish's swims) and the
// trace's lines; the two below measure the pools alone.
//
// BM_SnowPoolReuse and BM_BallRainPoolReuse: the pools' own work, one drop that takes a free
// item of a warm pool (the snowfall's at 40, the ball rain's at 300, the bus standing there):
// "allocs_per_reuse" (target: none), over "reuses" drops.
//
// BM_ParticlesOverLive: one emitter's frame (its simulation step and the draw-list build) with
// N particles alive in view, the camera's snow at any rate: the cost follows the particles
// (method and counters: ScalingSeries.h; linear is 2x a doubling).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "EngineHarness.h"
#include "ScalingSeries.h"
#include "StandingFrames.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/events/weather/OceanRain.h"
#include "game/events/weather/RandomDropSnow.h"
#include "game/events/weather/TestSnow.h"

namespace sr::bench {

namespace {
void Standing(benchmark::State& state, float x, double warm, int frames) {
    double perFrame = 0;
    for (auto _ : state) perFrame = AllocsPerFrameStandingAt("exp_snow", x, warm, frames);
    state.counters["allocs_per_frame"] = perFrame;
}
}  // namespace

// In the first snowfall (its area 20 to 60), warm once its pool has what a second's drops need.
void BM_SnowfallFrameAllocs(benchmark::State& state) { Standing(state, 40, 8, 600); }
BENCHMARK(BM_SnowfallFrameAllocs)->Iterations(1)->Unit(benchmark::kMillisecond);

// Under the ball rain (285 to 315), in the rain.
void BM_BallRainFrameAllocs(benchmark::State& state) { Standing(state, 300, 8, 600); }
BENCHMARK(BM_BallRainFrameAllocs)->Iterations(1)->Unit(benchmark::kMillisecond);

// At the honeycomb: its eight bees are out within 1.2 s and ride the bus until the horn
// sounds by itself about 9 s in; the three seconds after the horn shows (5.5 s: every picture
// seen, the snow cloud's first ball made).
void BM_BeesFrameAllocs(benchmark::State& state) { Standing(state, 340, 5.5, 180); }
BENCHMARK(BM_BeesFrameAllocs)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {
// Standing at x in "exp_snow", warm; then frame by frame, whenever `free()` says an item is
// free, one `drop()`, its allocations counted when `reused()` says it took that item.
template <class Free, class Drop, class Reused>
void CountReuses(benchmark::State& state, float x, const char* dropper, Free free, Drop drop, Reused reused) {
    uint64_t allocs = 0;
    int reuses = 0;
    for (auto _ : state) {
        App::ResetForTests();
        {
            EngineHarness h(StandingAt(x));
            Scene::Get().LoadScene("exp_snow");
            h.Seconds(8);
            Entity* e = Scene::Get().Find(dropper);
            for (int f = 0; e && f < 600; ++f) {
                h.Frame();
                if (!free(*e)) continue;
                const uint64_t before = g_allocations.load();
                drop(*e);
                const uint64_t made = g_allocations.load() - before;
                if (reused(*e)) {
                    allocs += made;
                    ++reuses;
                }
            }
        }
        App::ResetForTests();
    }
    state.counters["allocs_per_reuse"] = reuses ? double(allocs) / reuses : -1;
    state.counters["reuses"] = reuses;
}
}  // namespace

void BM_SnowPoolReuse(benchmark::State& state) {
    auto pool = [](Entity& e) { return e.GetComponent<RandomDropSnow>(); };
    CountReuses(
        state, 40, "Snowfall@40",
        [&](Entity& e) {
            for (const Ref<TestSnow>& s : pool(e)->_SnowList)
                if (s && s->_isRestore) return true;
            return false;
        },
        [&](Entity& e) { pool(e)->InitSnowBall(); }, [&](Entity& e) { return pool(e)->m_isReturn; });
}
BENCHMARK(BM_SnowPoolReuse)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BallRainPoolReuse(benchmark::State& state) {
    auto rain = [](Entity& e) { return e.GetComponentInChildren<OceanRain>(); };
    CountReuses(
        state, 300, "BallRain@300",
        [&](Entity& e) {
            for (const Ref<Entity>& b : rain(e)->m_OceanList)
                if (b && !b->activeSelf()) return true;
            return false;
        },
        [&](Entity& e) { rain(e)->Rain(); }, [&](Entity& e) { return rain(e)->m_isInstance; });
}
BENCHMARK(BM_BallRainPoolReuse)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {
constexpr int kFrames = 30;  // timed frames per run

struct Snowing {
    ParticleSystem* ps = nullptr;
    DrawList list;
    int live = 0;  // alive at the end of the last run
};
}  // namespace

static void BM_ParticlesOverLive(benchmark::State& state) {
    EngineHarness h;
    Snowing s;
    RunScaling(state, {.setup =
                           [&](int n) {
                               Entity* cam = Entity::Create("Main Camera");
                               cam->tag = "MainCamera";
                               cam->transform().position({0, 0, -10});
                               cam->AddComponent<Camera>()->orthographic = false;
                               Entity* e = Entity::Create("Snow");
                               s.ps = e->AddComponent<ParticleSystem>();
                               s.ps->maxParticles = n;
                               s.ps->emissionRate = 0;
                               s.ps->startLifetime = 1000;  // every one alive for the whole run
                               s.ps->startSpeed = 0.2f;
                               s.ps->shapeRadius = 3;
                               s.ps->simulationSpace = ParticleSystem::SimulationSpace::World;
                               s.ps->Emit(n);
                               RenderSystem::UpdateVisibility();
                               RenderSystem::BuildFrame(s.list, 1024, 768);
                           },
                       .timed =
                           [&](int) {
                               for (int i = 0; i < kFrames; ++i) {
                                   s.ps->Simulate(1.f / 60);
                                   RenderSystem::UpdateVisibility();
                                   RenderSystem::BuildFrame(s.list, 1024, 768);
                               }
                               s.live = s.ps->particleCount();
                           },
                       .reset =
                           [&] {
                               s.ps = nullptr;
                               Scene::Get().Clear();
                           },
                       .sizes = {500, 1000, 2000, 4000, 8000, 16000}});
    state.counters["live_largest"] = s.live;
}
BENCHMARK(BM_ParticlesOverLive)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
