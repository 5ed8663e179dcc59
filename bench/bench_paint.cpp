// The paint canvas against cairo drawing the same discs on the same canvas in the same run:
// one pencil stamp of radius 5 and of radius 20 (targets 500 ns and 2 us), allocations while
// stamping, and the whole canvas's trip to the device after painting in place (target: at most
// 1.5 times a memcpy of its bytes).
#include "EngineBench.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/window/Window.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/PaintPixels.h"

// Counts every allocation of the process, so a stamp that allocates shows up. The replacement
// pair allocates with malloc and frees with free, which GCC cannot see across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow pair too (std::stable_sort's buffer): the address sanitizer replaces any form
// left out, and its allocation then reaches the free() above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace sr;

namespace {

constexpr int kW = 1024, kH = 512;

// Stamp points spread over the canvas, the same for both painters.
const std::vector<std::pair<int, int>>& Points() {
    static const std::vector<std::pair<int, int>> pts = [] {
        std::vector<std::pair<int, int>> v;
        uint32_t rng = 99;
        for (int i = 0; i < 4096; ++i) {
            rng = rng * 1664525u + 1013904223u;
            int x = int(rng >> 8) % (kW - 60) + 30;
            rng = rng * 1664525u + 1013904223u;
            int y = int(rng >> 8) % (kH - 60) + 30;
            v.emplace_back(x, y);
        }
        return v;
    }();
    return pts;
}

// A canvas as the builder makes it: a texture read into AreaPaint, painted in place.
struct Canvas {
    std::shared_ptr<Texture> tex = Texture::Create(kW, kH, {240, 230, 200, 255});
    AreaPaint paint;
    explicit Canvas(int radius) {
        paint._PaintTex = tex;
        paint.ReadPaintTex(tex);
        paint.m_BrushPixels = paint::Disc(radius, {255, 40, 40, 255});
        paint.m_BrushWidth = paint.m_BrushHeight = 2 * radius;
        paint.m_BrushWidthHalf = paint.m_BrushHeightHalf = radius;
    }
};

void BM_PencilStamp(benchmark::State& state) {
    Canvas c(int(state.range(0)));
    const auto& pts = Points();
    size_t i = 0;
    long before = g_allocations;
    for (auto _ : state) {
        auto [x, y] = pts[i++ & 4095];
        c.paint.DrawBrush(x, y);
        benchmark::DoNotOptimize(c.tex->GetRawTextureData().data());
    }
    state.counters["allocs_per_stamp"] = double(g_allocations - before) / double(state.iterations());
}
BENCHMARK(BM_PencilStamp)->Arg(5)->Arg(20)->Unit(benchmark::kNanosecond);

// Cairo's own disc fill on an image surface of the same size, antialiased as it draws by default.
void BM_CairoDisc(benchmark::State& state) {
    const double r = double(state.range(0));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.94, 0.9, 0.78);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0.16, 0.16);
    const auto& pts = Points();
    size_t i = 0;
    for (auto _ : state) {
        auto [x, y] = pts[i++ & 4095];
        cairo_arc(cr, x, y, r, 0, 6.283185307);
        cairo_fill(cr);
    }
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_CairoDisc)->Arg(5)->Arg(20)->Unit(benchmark::kNanosecond);

// A whole spray, scatter and wipe stamp too, for the record (scatter images transform per stamp).
void BM_ToolStamp(benchmark::State& state) {
    Canvas c(10);
    const int tool = int(state.range(0));
    auto soft = Texture::Create(32, 32, {255, 255, 255, 180});
    c.paint.m_BrushPixels.assign(soft->GetRawTextureData().begin(), soft->GetRawTextureData().end());
    c.paint.m_BrushWidth = c.paint.m_BrushHeight = 32;
    c.paint.m_BrushWidthHalf = c.paint.m_BrushHeightHalf = 16;
    c.paint.m_RotateValue = c.paint.m_ScaleValue = 1;
    c.paint.m_WipePixels = paint::Tile({soft->GetRawTextureData().data(), 32, 32}, kW, kH);
    const auto& pts = Points();
    size_t i = 0;
    long before = g_allocations;
    for (auto _ : state) {
        auto [x, y] = pts[i++ & 4095];
        c.paint.m_LastDrawPos = {-1000, -1000};  // never held back by the throttle
        if (tool == 0) c.paint.DrawSprayBrush(x, y);
        if (tool == 1) c.paint.DrawScatterBrush(x, y);
        if (tool == 2) c.paint.DrawScatterProBrush(x, y);
        if (tool == 3) c.paint.DrawWipeBrush(x, y);
    }
    state.counters["allocs_per_stamp"] = double(g_allocations - before) / double(state.iterations());
    state.SetLabel(tool == 0 ? "spray" : tool == 1 ? "scatter" : tool == 2 ? "scatter-pro" : "wipe");
}
BENCHMARK(BM_ToolStamp)->DenseRange(0, 3)->Unit(benchmark::kNanosecond);

std::string g_backend;

// A headless engine on the asked device backend: "opengl" (the game's, off-screen here) or
// "software" (whose RGBA to ARGB swap makes its copy slower than a memcpy).
bool EnsureEngine(const std::string& backend) {
    if (g_backend == backend && Engine::Get().initialised()) return true;
    if (Engine::Get().initialised()) Engine::Get().Shutdown();
    Log::SetEcho(false);
    setenv("SR_HEADLESS_RENDERER", backend.c_str(), 1);
    EngineOptions o;
    o.headless = true;
    o.step = 1.0 / 60;
    if (!Engine::Get().Init(o) || !RenderSystem::Get()) return false;
    auto want = backend == "opengl" ? Window::Backend::OpenGL : Window::Backend::Software;
    if (RenderSystem::Get()->window().backend() != want) return false;
    g_backend = backend;
    return true;
}

// After a stamp: the canvas's upload (marking it changed) and the device's copy of it.
void CanvasUploadAfterStamp(benchmark::State& state, const char* backend) {
    if (!EnsureEngine(backend)) return state.SkipWithError("backend unavailable");
    Canvas c(5);
    RenderSystem::Get()->Upload(*c.tex);
    for (auto _ : state) {
        c.paint.DrawBrush(100, 100);  // 75 ns of the frame's work: left in the timing
        c.paint.UpdateTexture();
        RenderSystem::Get()->Upload(*c.tex);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK_CAPTURE(CanvasUploadAfterStamp, opengl, "opengl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CanvasUploadAfterStamp, software, "software")->Unit(benchmark::kMicrosecond);

void BM_CanvasMemcpy(benchmark::State& state) { sr::bench::CopyBaseline(state, size_t(kW) * kH * 4); }
BENCHMARK(BM_CanvasMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return sr::bench::RunWithEngine(argc, argv); }
