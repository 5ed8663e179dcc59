// BM_TownFrameAllocs: whole headless frames of "exp_town" with the bus standing just before the
// ball pit, its fifty balls in view, once warm (every picture seen, every clip loaded, the pile
// settled: until then the physics' contact records still grow to its most at once):
// "allocs_per_frame" (target: none; what is left are the passengers' animation notices, which
// every road makes).
#include <benchmark/benchmark.h>

#include "StandingFrames.h"

namespace sr::bench {

void BM_TownFrameAllocs(benchmark::State& state) {
    double perFrame = 0;
    for (auto _ : state) perFrame = AllocsPerFrameStandingAt("exp_town", 622, 12);
    state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_TownFrameAllocs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
