// A whole headless frame of the real bus selection scene (buses hopping on their plates, the
// row's parallax, the UI root and its anchors, the skeleton passengers), with nothing captured:
// the cost every automated run and every test pays per frame. BM_SelectBusFrame reports it,
// "allocs_per_frame", the heap allocations a steady frame makes (every operator new counts),
// and the p50 and p99 of the same frames measured as --frame-stats does (FrameStats);
// BM_FixedWorkload is a fixed arithmetic loop, so "frame / fixed workload" compares runs on
// machines of different speed or load. BM_ScreenshotWrite writes that scene's drawn frame as the
// engine's screenshots do; BM_ScreenshotWriteDefaultLevel as SDL_image does (the default zlib
// level and filters), for the ratio.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
// The nothrow pair too (std::stable_sort's buffer): the address sanitizer replaces any form
// left out, and its allocation then reaches the free() above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "EngineHarness.h"
#include "engine/app/FrameStats.h"
#include "engine/core/Scene.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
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
    // The same frames as --frame-stats reports them (the game's own work, thread CPU time).
    FrameStats& stats = Engine::Get().frameStats();
    stats.Take();
    stats.Enable(true);
    h->Frames(600);
    stats.Enable(false);
    const FrameStats::Summary s = stats.Take();
    state.counters["work_p50_us"] = s.p50 * 1e3;
    state.counters["work_p99_us"] = s.p99 * 1e3;
    h.reset();
    App::ResetForTests();
}
BENCHMARK(BM_SelectBusFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The bus selection screen as drawn, in an SDL surface (row 0 at the top).
static SDL_Surface* SelectBusScreen() {
    App::ResetForTests();
    EngineHarness h;
    Scene::Get().LoadScene("selectbus");
    h.Seconds(3);
    RenderSystem::Get()->DrawFrame();
    auto screen = RenderSystem::Get()->ReadScreen();
    SDL_Surface* s = screen ? SDL_CreateRGBSurfaceWithFormat(0, screen->width(), screen->height(), 32, SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
    if (s) {
        auto px = screen->GetRawTextureData();
        const size_t row = size_t(screen->width()) * 4;
        for (int y = 0; y < screen->height(); ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                        px.data() + size_t(screen->height() - 1 - y) * row, row);
    }
    App::ResetForTests();
    return s;
}

static void ScreenshotWrite(benchmark::State& state, bool defaultLevel) {
    SDL_Surface* s = SelectBusScreen();
    if (!s) return state.SkipWithError("no screen");
    const std::string path = (std::filesystem::temp_directory_path() / "sr-bench-shot.png").string();
    std::string error;
    for (auto _ : state) {
        bool ok = defaultLevel ? IMG_SavePNG(s, path.c_str()) == 0
                               : WritePng(path, static_cast<const uint8_t*>(s->pixels), s->w, s->h, size_t(s->pitch), false, error);
        if (!ok) return state.SkipWithError("cannot write");
    }
    state.counters["kB"] = double(std::filesystem::file_size(path)) / 1024.0;
    std::filesystem::remove(path);
    SDL_FreeSurface(s);
}
static void BM_ScreenshotWrite(benchmark::State& state) { ScreenshotWrite(state, false); }
static void BM_ScreenshotWriteDefaultLevel(benchmark::State& state) { ScreenshotWrite(state, true); }
BENCHMARK(BM_ScreenshotWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotWriteDefaultLevel)->Unit(benchmark::kMillisecond);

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
