// The expeditions in the real headless engine with the real game.
//
// BM_BusiestFrame/<bus> ("exp_meadow"), BM_OceanBusiestFrame/<bus> ("exp_ocean"),
// BM_TownBusiestFrame/<bus> ("exp_town"), BM_SkyBusiestFrame/<bus> ("exp_sky") and
// BM_SnowBusiestFrame/<bus> ("exp_snow"): one frame's
// CPU work (FrameStats' thread time) - logic, physics and the draw-list build (no rasterising) -
// over a drive of the road by the demo player; the slowest frame after the scene has loaded is
// reported in ms and as "ratio" to the 16.7 ms frame budget (the target is 2 ms of one core, a
// ratio of 0.12 or less), the 99th percentile as "p99_ms" and "p99_ratio".
//
// BM_WholeRun: the expedition from the selection screen to the title again, played by the
// demo player with no captured frames; "speedup" is game time over wall time (target >= 100).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/app/FrameStats.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "game/core/App.h"

namespace sr::bench {

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;

EngineOptions Options(int bus, const std::string& scene, const std::string& expedition = "exp_meadow") {
    EngineOptions o = EngineHarness::Defaults();
    o.gameOptions = {{"--autoplay", ""}, {"--autoplay-exp", expedition}};
    o.sets = {{"MgrData._Bus", "{\"_ID\":" + std::to_string(bus) + "}"}};
    o.scene = scene;
    return o;
}

bool SawTitleAgain() {
    for (const std::string& l : Trace::Lines())
        if (l.find("\"step\":\"done\"") != std::string::npos) return true;
    return false;
}
}  // namespace

// One drive of the road for `seconds`; the CPU time of each frame after loading, in ms.
std::vector<double> DriveFrames(int bus, const std::string& expedition, double seconds) {
    std::vector<double> out;
    App::ResetForTests();
    {
        EngineHarness h(Options(bus, expedition, expedition));
        Scene::Get().LoadScene(expedition);
        h.Seconds(1.5);  // loaded, the bus on its wheels
        DrawList list;
        const int w = Engine::Get().screenWidth(), hgt = Engine::Get().screenHeight();
        // The first build reads the atlases from disk: loading, not a frame of play.
        RenderSystem::BuildFrame(list, w, hgt);
        while (Time::unscaledTimeD() < seconds) {
            // The thread's own CPU time: what the frame costs one core, not the machine's other load.
            double t0 = FrameStats::ThreadSeconds();
            h.Frame();
            RenderSystem::BuildFrame(list, w, hgt);
            out.push_back((FrameStats::ThreadSeconds() - t0) * 1000.0);
        }
    }
    App::ResetForTests();
    return out;
}

void BusiestFrame(benchmark::State& state, const std::string& expedition, double seconds) {
    const int bus = int(state.range(0));
    // The run is the same frame for frame every time; the least of three timings of each frame
    // is its work without the machine's other load, and the largest of those is the busiest.
    std::vector<double> best;
    for (auto _ : state)
        for (int run = 0; run < 3; ++run) {
            std::vector<double> t = DriveFrames(bus, expedition, seconds);
            if (best.empty()) best = t;
            for (size_t i = 0; i < std::min(best.size(), t.size()); ++i) best[i] = std::min(best[i], t[i]);
        }
    FrameStats stats;
    stats.Enable(true);
    size_t at = 0;
    for (size_t i = 0; i < best.size(); ++i) {
        stats.AddFrame(best[i]);
        if (best[i] > best[at]) at = i;
    }
    const FrameStats::Summary sum = stats.Take();
    const double busiest = sum.max;
    if (std::getenv("SR_BENCH_VERBOSE"))
        std::fprintf(stderr, "bus %d: busiest frame %zu (%.2f s), %.3f ms\n", bus, at, 1.5 + double(at) / 60, busiest);
    state.counters["busiest_ms"] = busiest;
    state.counters["p50_ms"] = sum.p50;
    state.counters["p99_ms"] = sum.p99;
    state.counters["ratio"] = busiest / kBudgetMs;
    state.counters["p99_ratio"] = sum.p99 / kBudgetMs;
}
// Long enough for the first station, the lollipop, the gate and two boosts.
void BM_BusiestFrame(benchmark::State& state) { BusiestFrame(state, "exp_meadow", 70); }
BENCHMARK(BM_BusiestFrame)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole seaside road (the lagoon, the drawbridge, the crumbling bridge, three stations)
// to the finish line (the victory show that follows is the shared template's, not the road's).
void BM_OceanBusiestFrame(benchmark::State& state) { BusiestFrame(state, "exp_ocean", 135); }
BENCHMARK(BM_OceanBusiestFrame)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole town road (the van, the jeep, the train, the balloons, the flinging car, the ball
// pit, the golden ball, three stations) to the fireworks at the finish.
void BM_TownBusiestFrame(benchmark::State& state) { BusiestFrame(state, "exp_town", 140); }
BENCHMARK(BM_TownBusiestFrame)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole sky road (the spring bridge's throw, the spring pad and the bubble lift up to their
// clouds, the loop, the meteor shower over the third station, the stars) to the finish line (the
// victory show that follows, about 142 s in, is the shared template's, not the road's).
void BM_SkyBusiestFrame(benchmark::State& state) { BusiestFrame(state, "exp_sky", 140); }
BENCHMARK(BM_SkyBusiestFrame)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The snow road (the snowfalls, the ball rain, the bees riding the bus, the icy pool with the
// octopus's ink, the cotton candy, three stations) up to the finish line: the fastest buses
// see the victory show from about 144 s, the shared template's and not the road's, so the
// drive stops at 140 s (the slowest bus is then at its third station).
void BM_SnowBusiestFrame(benchmark::State& state) { BusiestFrame(state, "exp_snow", 140); }
BENCHMARK(BM_SnowBusiestFrame)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WholeRun(benchmark::State& state) {
    double game = 0, wall = 0;
    bool finished = false;
    for (auto _ : state) {
        App::ResetForTests();
        EngineHarness h(Options(2, "select_exp"));
        Scene::Get().LoadScene("select_exp");
        auto t0 = Clock::now();
        while (!SawTitleAgain() && Time::unscaledTimeD() < 400) h.Frame();
        wall = std::chrono::duration<double>(Clock::now() - t0).count();
        game = Time::unscaledTimeD();
        finished = SawTitleAgain();
        App::ResetForTests();
    }
    state.counters["game_s"] = game;
    state.counters["wall_s"] = wall;
    state.counters["speedup"] = wall > 0 ? game / wall : 0;
    state.counters["finished"] = finished ? 1 : 0;
}
BENCHMARK(BM_WholeRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace sr::bench
