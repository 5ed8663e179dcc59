// A whole headless frame of the real bus selection scene (buses hopping on their plates, the
// row's parallax, the UI root and its anchors, the skeleton passengers), with nothing captured:
// the cost every automated run and every test pays per frame. BM_SelectBusFrame reports it and
// "allocs_per_frame", the heap allocations a steady frame makes (every operator new counts);
// BM_FixedWorkload is a fixed arithmetic loop, so "frame / fixed workload" compares runs on
// machines of different speed or load.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

// The counting operator new below pairs malloc with free on purpose; GCC's check cannot see that
// the replaced operators are the program's only ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"

namespace sr::bench {

static void BM_SelectBusFrame(benchmark::State& state) {
    App::ResetForTests();
    auto h = std::make_unique<EngineHarness>();
    Scene::Get().LoadScene("selectbus");
    h->Seconds(3);  // the buses land on their plates, the music starts
    uint64_t before = g_allocations.load();
    for (auto _ : state) h->Frame();
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
    h.reset();
    App::ResetForTests();
}
BENCHMARK(BM_SelectBusFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A fixed amount of plain work (about as long as a frame), for ratios across runs.
static void BM_FixedWorkload(benchmark::State& state) {
    for (auto _ : state) {
        uint64_t x = 88172645463325252ull;
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
        }
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_FixedWorkload)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace sr::bench
