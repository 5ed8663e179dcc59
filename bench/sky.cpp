// The sky's pools once warm, in the real headless engine: a field of twinkling background
// stars and drifting clouds (BM_SkyFieldWarm), and the same with a meteor shower firing a star
// every 0.5 s (BM_MeteorShowerWarm). "allocs_per_frame" counts every operator new of a steady
// frame: the field and the pool make none (target 0); what the shower's run shows (about 0.06
// a frame) is mostly the trace's "sound" line for each star's whoosh, its one-shot source being pooled.
// BM_MeteorShowerUnseenWarm is the same shower with the camera looking elsewhere, so no star
// is seen and none whooshes: what is left is the pool's own work (spawning, flying, stopping
// and freeing its stars), and "allocs_per_frame" there is the pool's own (target 0).
// "pool" is the number of shooting stars the shower ever made: it stays at its warm size.
//
// BM_SkyShowerStanding: whole headless frames of "exp_sky" with the bus standing under the meteor
// shower over the third station for a minute once warm, stars bursting on it: "allocs_per_frame"
// of everything, "pool_warm" and "pool" the shower's stars before and after the minute, and
// "burst_allocs" what one burst effect (made for each star that bursts on the bus) allocates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "EngineBench.h"
#include "EngineHarness.h"
#include "StandingFrames.h"
#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"
#include "game/events/sky/MeteorShower.h"

namespace sr::bench {

namespace {
std::string SkyScene(int cameraX) {
    std::string doc = R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [)" + std::to_string(cameraX) + R"(, 6, -10]},
   "components": [{"type": "Camera", "orthographic": false, "fieldOfView": 42, "nearClipPlane": 0.3, "farClipPlane": 200}]},
  {"template": "Prefabs/Sky/meteor_shower", "name": "Shower", "at": {"x": 0, "y": 14}})";
    for (int i = 0; i < 24; ++i)
        doc += R"(,
  {"template": "Prefabs/Sky/bg_star", "at": {"x": )" + std::to_string(i * 3 - 36) + R"(, "y": )" +
               std::to_string(8 + (i * 7) % 9) + "}}";
    for (int i = 0; i < 6; ++i)
        doc += R"(,
  {"template": "Prefabs/Sky/cloud_drift", "at": {"x": )" + std::to_string(i * 12 - 30) + R"(, "y": 10}})";
    return doc + "\n] }";
}
}  // namespace

static void Warm(benchmark::State& state, bool shower, bool seen = true) {
    App::ResetForTests();
    auto h = std::make_unique<EngineHarness>();
    h->LoadScene(SkyScene(seen ? 0 : 400));
    h->Frame();
    auto* meteors = Scene::Get().Find("Shower")->GetComponent<MeteorShower>();
    // As when the bus has come in under it.
    if (shower) meteors->InvokeRepeating("ShootingStar", 0, 0.5f);
    h->Seconds(20);  // the pool has grown to what a flight needs, the clips are loaded
    const size_t warm = meteors->_StarLists.size();
    const uint64_t before = g_allocations.load();
    for (auto _ : state) h->Frame();
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
    if (shower) {
        state.counters["pool_warm"] = double(warm);
        state.counters["pool"] = double(meteors->_StarLists.size());
    }
    h.reset();
    App::ResetForTests();
}
static void BM_SkyFieldWarm(benchmark::State& state) { Warm(state, false); }
static void BM_MeteorShowerWarm(benchmark::State& state) { Warm(state, true); }
static void BM_MeteorShowerUnseenWarm(benchmark::State& state) { Warm(state, true, false); }
BENCHMARK(BM_SkyFieldWarm)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_MeteorShowerWarm)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_MeteorShowerUnseenWarm)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

static void BM_SkyShowerStanding(benchmark::State& state) {
    size_t warm = 0, after = 0;
    uint64_t burst = 0;
    auto pool = [] {
        Entity* e = Scene::Get().Find("Meteors@660");
        MeteorShower* m = e ? e->GetComponent<MeteorShower>() : nullptr;
        return m ? m->_StarLists.size() : size_t(0);
    };
    double perFrame = 0;
    for (auto _ : state)
        perFrame = AllocsPerFrameStandingAt("exp_sky", 645, 20, 3600, 11.7f, [&] { warm = pool(); },
                                             [&] {
                                                 after = pool();
                                                 auto doc = Resources::LoadTemplate("Prefabs/Sky/star_burst");
                                                 const uint64_t before = g_allocations.load();
                                                 if (doc) Instantiate(*doc);
                                                 burst = g_allocations.load() - before;
                                             });
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["pool_warm"] = double(warm);
    state.counters["pool"] = double(after);
    state.counters["burst_allocs"] = double(burst);
}
BENCHMARK(BM_SkyShowerStanding)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench

int main(int argc, char** argv) { return sr::bench::RunWithEngine(argc, argv); }
