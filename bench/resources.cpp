// A long session's memory: the game's title and bus selection back and forth. Reports the
// cached resources (count and bytes) at the title after the first and after the last trip;
// with one unload policy for every cache they are equal, whatever the number of trips. The
// process's resident memory is read after the second trip (the heap's size is set by then; the
// second trip adds about 5 MB once) and after the last.
#include <benchmark/benchmark.h>

#include <fstream>

#include "EngineHarness.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/core/App.h"
#include "game/core/MgrLevel.h"

namespace sr::bench {

// Resident memory in MB (Linux), or 0.
static double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * 4096.0 / 1e6;
}

static void Go(EngineHarness& h, const char* scene) {
    App::MgrLevel().Load(scene, 0, LoadType::Default);
    const double end = Time::unscaledTimeD() + 1.5;
    while (Time::unscaledTimeD() < end) h.Frame();
}

static void BM_SceneRoundTrips(benchmark::State& state) {
    const int trips = int(state.range(0));
    ResourceStats first, last;
    double rssSecond = 0, rssLast = 0;
    for (auto _ : state) {
        EngineHarness h;
        Settings::SetInt("RateInterval", 10);  // the title looks the same on every visit
        Go(h, "title");
        for (int trip = 1; trip <= trips; ++trip) {
            Go(h, "selectbus");
            Go(h, "title");
            if (trip == 1) first = Resources::stats();
            if (trip == 2) rssSecond = ResidentMB();
        }
        last = Resources::stats();
        rssLast = ResidentMB();
    }
    state.counters["cached_first"] = double(first.count);
    state.counters["cached_last"] = double(last.count);
    state.counters["MB_first"] = double(first.bytes) / 1e6;
    state.counters["MB_last"] = double(last.bytes) / 1e6;
    state.counters["rss_MB_2nd"] = rssSecond;
    state.counters["rss_MB_last"] = rssLast;
}
BENCHMARK(BM_SceneRoundTrips)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
