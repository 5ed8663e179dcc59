// BM_TownFrameAllocs: whole headless frames of "exp_town" with the bus standing before the ball
// pit, the beach balls and the golden ball in view, once warm (every picture seen, every clip
// loaded): "allocs_per_frame" should be 0.
#include <benchmark/benchmark.h>

#include "CountingNew.h"
#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"

namespace sr::bench {

void BM_TownFrameAllocs(benchmark::State& state) {
    App::ResetForTests();
    double perFrame = 0;
    for (auto _ : state) {
        EngineOptions o = EngineHarness::Defaults();
        o.sets = {{"Mgr_Exp._BusInitPos", "[[546,1.7,0],[546,1.7,0],[546,1.7,0],[546,1.7,0],[546,1.7,0],[546,1.7,0]]"}};
        EngineHarness h(o);
        Scene::Get().LoadScene("exp_town");
        h.Seconds(6);  // loaded, the bus on its wheels, the beach balls down and gone
        const int frames = 600;
        const uint64_t before = g_allocations.load();
        h.Frames(frames);
        perFrame = double(g_allocations.load() - before) / frames;
    }
    state.counters["allocs_per_frame"] = perFrame;
    App::ResetForTests();
}
BENCHMARK(BM_TownFrameAllocs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
