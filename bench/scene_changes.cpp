// Every scene change of a whole demo run (splash, logo, title, the bus selection, the builder,
// the expedition selection, the meadow and back to the title) in the real headless engine with
// the real game: the game's own work per frame (FrameStats' thread time: logic, physics,
// animation and the draw-list build, not rasterising) around each change, from 1.5 s of game
// time before the new scene appears (the tap's frame, the fade out, "Loading") to 1 s after
// (its build, its Starts, its fade in). Reported per change, in order ("3_selectbus_ms"), as
// the worst frame in ms and as "..._ratio" to a 16 ms frame; "worst_ratio" is the worst of all
// (target: none over 1). Run it as the phone it stands for, on two cores:
//
//   taskset -c 0,1 build/ci/bench/bench_scene_changes
//
// "cpus" says how many cores the run had. Each frame's time is the least of three runs (the run
// is the same frame for frame), so the machine's other load does not count.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineBench.h"
#include "EngineHarness.h"
#include "engine/app/FrameStats.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/App.h"

namespace sr::bench {

namespace {
constexpr double kFrameMs = 16.0;
constexpr double kBefore = 1.5, kAfter = 1.0;  // seconds of game time around each change

struct Run {
    std::vector<double> ms, at;        // each frame's work and its game time
    std::vector<std::pair<std::string, double>> changes;  // scene and when it appeared
};

Run DemoRun() {
    Run run;
    App::ResetForTests();
    {
        EngineOptions o = EngineHarness::Defaults();
        o.gameOptions = {{"--autoplay", ""}, {"--autoplay-exp", "exp_meadow"}};
        o.sets = {{"MgrData._Bus", "{\"_ID\":2}"}};
        o.scene = "splash";
        o.frameStats = true;  // so the headless renderer builds the draw list, as a shown frame does
        EngineHarness h(o);
        Scene::Get().LoadScene("splash");
        std::string scene;
        int titles = 0;
        double end = 600;
        while (Time::unscaledTimeD() < end) {
            const double t0 = FrameStats::ThreadSeconds();
            h.Frame();
            run.ms.push_back((FrameStats::ThreadSeconds() - t0) * 1000.0);
            run.at.push_back(Time::unscaledTimeD());
            if (Scene::Get().activeSceneName() == scene) continue;
            scene = Scene::Get().activeSceneName();
            run.changes.emplace_back(scene, Time::unscaledTimeD());
            if (scene == "title" && ++titles == 2) end = Time::unscaledTimeD() + kAfter + 0.1;
        }
    }
    App::ResetForTests();
    return run;
}

int Cores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}
}  // namespace

void BM_SceneChanges(benchmark::State& state) {
    Run best;
    for (auto _ : state)
        for (int i = 0; i < 3; ++i) {
            Run r = DemoRun();
            if (best.ms.empty()) {
                best = std::move(r);
                continue;
            }
            for (size_t f = 0; f < std::min(best.ms.size(), r.ms.size()); ++f) best.ms[f] = std::min(best.ms[f], r.ms[f]);
        }
    double worst = 0;
    for (size_t c = 0; c < best.changes.size(); ++c) {
        const auto& [scene, when] = best.changes[c];
        double ms = 0;
        for (size_t f = 0; f < best.ms.size(); ++f)
            if (best.at[f] >= when - kBefore && best.at[f] <= when + kAfter) ms = std::max(ms, best.ms[f]);
        const std::string name = std::to_string(c + 1) + "_" + scene;
        state.counters[name + "_ms"] = ms;
        state.counters[name + "_ratio"] = ms / kFrameMs;
        worst = std::max(worst, ms);
    }
    state.counters["changes"] = double(best.changes.size());
    state.counters["worst_ratio"] = worst / kFrameMs;
    state.counters["cpus"] = Cores();
}
BENCHMARK(BM_SceneChanges)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace sr::bench

int main(int argc, char** argv) { return sr::bench::RunWithEngine(argc, argv); }
