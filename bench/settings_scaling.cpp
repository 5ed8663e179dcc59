// How writing the stored settings grows with the number of keys: N = 1k ... 32k (32k is about
// 0.8 MB, under the store's cap). Every change writes the whole store, so a write that grows
// faster than the file freezes a frame (method and counters: ScalingSeries.h).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "ScalingSeries.h"
#include "TempDir.h"
#include "engine/core/Settings.h"

namespace sr::bench {

namespace {

// A store of n integer keys, as the game writes them, opened from disk.
void OpenStoreOf(const TempDir& dir, int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":{\"i\":" + std::to_string(i) + "}";
    std::ofstream(dir / "settings.json", std::ios::binary) << text << "}";
    Settings::Open(dir.string());
}

}  // namespace

static void BM_SaveSettings(benchmark::State& state) {
    TempDir dir("bench-settings");
    RunScaling(state, {.setup = [&](int n) { OpenStoreOf(dir, n); },
                       .timed = [](int) { Settings::Save(); },
                       .reset = [] {}});
}
BENCHMARK(BM_SaveSettings)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
