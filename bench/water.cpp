// A long water body costs what a short one does while the camera is away from it: only the
// nodes near the camera simulate, and none when it is beyond the active range of both ends.
//
// BM_WaterAway/<nodes>: one physics step of a water body of 40 or 400 nodes (the same spacing,
// idle waves on) with the camera 1000 units off; "per_step_ns" is the step's cost, and the
// 400-node run reports "ratio" to the 40-node one (target: 1.2 or less).
// BM_WaterNear/<nodes>: the same with the camera over the middle, for scale: every node
// within `_MaxActiveNodes` / 2 columns simulates and is written to the mesh; with
// "allocs_per_step", the heap allocations of a warm step (target: none).
// BM_SeasideFrameAllocs: whole headless frames of "exp_ocean" with the bus standing by the ford
// and the windmill (idle waves, turning sails, the parallax, the passengers): "allocs_per_frame"
// once warm (target: none; the meadow's frames, with no water or bridges, make the same few).
#include <benchmark/benchmark.h>

#include "StandingFrames.h"

#include <chrono>
#include <string>

#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/events/water/Water.h"

namespace sr::bench {

namespace {
using Clock = std::chrono::steady_clock;
double g_away40 = 0;
double g_lastAllocsPerStep = 0;

double StepNs(int nodes, float cameraX) {
    EngineHarness h;
    const int edges = nodes - 1;
    const float width = float(edges) * 0.5f;
    h.LoadScene(R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
  {"id": 2, "name": "Sea", "tag": "Water", "components": [{"type": "Water", "_Size": [)" +
                std::to_string(width) + R"(, 3], "_EdgeCount": )" + std::to_string(edges) +
                R"(, "_IdleWaveNum": 2, "_IdleWaveForce": 0.01, "_IdleWavesSpeed": 10}]}
] })");
    Camera::main()->transform().position({cameraX, 0, -10});
    Water* water = Scene::Get().Find("Sea")->GetComponent<Water>();
    h.Frames(3);
    for (int i = 0; i < 100; ++i) water->FixedUpdate();  // warm
    const uint64_t before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) water->FixedUpdate();
    g_lastAllocsPerStep = double(g_allocations.load() - before) / 1000;
    const int steps = 20000;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        auto t0 = Clock::now();
        for (int i = 0; i < steps; ++i) water->FixedUpdate();
        double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / steps;
        best = std::min(best, ns);
    }
    return best;
}
}  // namespace

void BM_WaterAway(benchmark::State& state) {
    const int nodes = int(state.range(0));
    double ns = 0;
    for (auto _ : state) ns = StepNs(nodes, 1000);
    if (nodes == 40) g_away40 = ns;
    state.counters["per_step_ns"] = ns;
    if (nodes != 40 && g_away40 > 0) state.counters["ratio"] = ns / g_away40;
    App::ResetForTests();
}
BENCHMARK(BM_WaterAway)->Arg(40)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WaterNear(benchmark::State& state) {
    const int nodes = int(state.range(0));
    double ns = 0;
    for (auto _ : state) ns = StepNs(nodes, 0);
    state.counters["per_step_ns"] = ns;
    state.counters["allocs_per_step"] = g_lastAllocsPerStep;
    App::ResetForTests();
}
BENCHMARK(BM_WaterNear)->Arg(40)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SeasideFrameAllocs(benchmark::State& state) {
    double perFrame = 0;
    for (auto _ : state) perFrame = AllocsPerFrameStandingAt("exp_ocean", 140, 4);  // by the ford
    state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_SeasideFrameAllocs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
