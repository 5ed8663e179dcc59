// One-shot sounds once warm, in the real headless engine with the real game's audio manager and
// clips: a shot every `range(0)` frames, cycling through four clips of different lengths (the
// whoosh of a shooting star, a tap on the bus, a bubble's pop, a box closing), as a busy road
// plays them. "allocs_per_frame" counts every operator new of the measured frames (target 0:
// the scene's one-shot sources are pooled); "sources" is the pool's size, which stays at what
// the overlapping shots need. The game's trace is off, as it is unless --trace is given.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CountingNew.h"
#include "EngineBench.h"
#include "EngineHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr::bench {

namespace {
const std::string kClips[] = {"whoosh-slide-swing-sweep", "bus_tap_1", "bubbles_pop_2", "box_close"};
}  // namespace

static void BM_OneShotsWarm(benchmark::State& state) {
    const int every = int(state.range(0));
    App::ResetForTests();
    auto h = std::make_unique<EngineHarness>();
    h->LoadScene(R"({"entities":[{"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"}]}]})");
    h->Frame();
    Trace::Capture(false);
    MgrAudio& audio = App::MgrAudio();
    int frame = 0, shot = 0;
    auto step = [&] {
        if (++frame % every == 0) audio.MultPlay(kClips[shot++ % 4], 1, 1);
        h->Frame();
    };
    for (int i = 0; i < 600; ++i) step();  // ten seconds: the pool and the clips are warm
    const uint64_t before = g_allocations.load();
    int frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames);
    state.counters["shots_per_frame"] = 1.0 / every;
    state.counters["sources"] = double(AudioSource::All().size());
    h.reset();
    App::ResetForTests();
}
BENCHMARK(BM_OneShotsWarm)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace sr::bench

int main(int argc, char** argv) { return sr::bench::RunWithEngine(argc, argv); }
