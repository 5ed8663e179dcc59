// Loading "exp_meadow": the scene as it ships (its road kit placed from templates) against the
// same level written out flat (bench/fixtures/exp_meadow_flat.json, the form before templates).
//
// BM_MeadowDocument: per iteration each form is read from its text and built into an entity
// tree (asleep: waking is the same work for both), the templates read afresh each time as on a
// first visit. Reported: the time of each (flat_us, placed_us) and "ratio" placed / flat
// (target <= 1.1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "EngineBench.h"
#include "EngineHarness.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace sr::bench {
namespace {
using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Seconds to read and build one document; the tree goes again untimed.
double BuildOnce(const std::string& text, const char* name) {
    const std::string root = Resources::assetRoot();
    auto start = Clock::now();
    Resources::SetAssetRoot(root);  // empties the template cache
    auto doc = Document::Parse(text, name);
    InstantiateOptions o;
    o.activate = false;
    auto roots = Instantiate(*doc, o);
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    for (Entity* r : roots) DestroyImmediate(r);
    return s;
}
}  // namespace

static void BM_MeadowDocument(benchmark::State& state) {
    EngineHarness h;
    const std::string flat = ReadAll(SR_SOURCE_DIR "/bench/fixtures/exp_meadow_flat.json");
    const std::string placed = ReadAll(Resources::sceneDir() + "/exp_meadow.json");
    if (flat.empty() || placed.empty() || placed.find("\"template\"") == std::string::npos) {
        state.SkipWithError("the meadow's documents are not there");
        return;
    }
    double flatTotal = 0, placedTotal = 0;
    for (auto _ : state) {
        flatTotal += BuildOnce(flat, "exp_meadow_flat.json");
        placedTotal += BuildOnce(placed, "exp_meadow.json");
    }
    const double n = double(state.iterations());
    state.counters["flat_us"] = flatTotal / n * 1e6;
    state.counters["placed_us"] = placedTotal / n * 1e6;
    state.counters["ratio"] = placedTotal / flatTotal;
}
BENCHMARK(BM_MeadowDocument)->Unit(benchmark::kMicrosecond);

}  // namespace sr::bench

int main(int argc, char** argv) { return sr::bench::RunWithEngine(argc, argv); }
