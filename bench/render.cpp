// Rendering costs: the CPU frame build (cull, sort, project, batch) of a busy scene with a
// recording target; the same frame drawn through SDL on llvmpipe against a plain loop of
// SDL_RenderGeometry calls over the same prepared vertices; projecting a point through the
// camera against the same with the pose inverted each time; and the paint canvas upload
// (1024 x 512 RGBA) against a memcpy of the same bytes, for both device backends.
#include "EngineBench.h"
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/window/Window.h"

using namespace sr;

namespace {

constexpr int kW = 1280, kH = 720;
std::string g_backend;

// 500 sprites of 64 x 64 px from one atlas page (half of them rotated), two meshes of 200
// triangles and 300 live particles, all inside a 1280 x 720 view at 100 px a unit.
void BuildScene() {
    auto page = Texture::Create(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            page->SetPixel32(x, y, {uint8_t(x / 2), uint8_t(y / 2), uint8_t(255 - x / 2), uint8_t((x / 64 + y / 64) % 2 ? 255 : 160)});
    std::vector<std::shared_ptr<const Sprite>> regions;
    for (int i = 0; i < 64; ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = "bench/" + std::to_string(i);
        s->texture = page;
        s->x = (i % 8) * 64;
        s->y = (i / 8) * 64;
        s->w = s->h = 64;
        regions.push_back(s);
    }
    Entity* ce = Entity::Create("Main Camera");
    ce->tag = "MainCamera";
    ce->transform().position({0, 0, -10});
    auto* cam = ce->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kH / 200.f;
    uint32_t rng = 12345;
    auto rnd = [&] { rng = rng * 1664525u + 1013904223u; return float(rng >> 8) / float(1 << 24); };
    for (int i = 0; i < 500; ++i) {
        Entity* e = Entity::Create("sprite");
        e->transform().position({(rnd() - 0.5f) * 12.f, (rnd() - 0.5f) * 6.6f, 0});
        if (i % 2) e->transform().localEulerAngles({0, 0, rnd() * 360.f});
        auto* r = e->AddComponent<SpriteRenderer>();
        r->SetSprite(regions[size_t(i) % regions.size()]);
        r->sortingOrder = i % 7;
    }
    for (int m = 0; m < 2; ++m) {
        Entity* e = Entity::Create("mesh");
        e->transform().position({0, m ? 2.f : -2.f, 0});
        auto* f = e->AddComponent<MeshFilter>();
        f->mesh = std::make_shared<Mesh>();
        for (int i = 0; i <= 100; ++i) {
            float x = -6 + 0.12f * float(i);
            f->mesh->vertices.push_back({x, 0.5f, 0});
            f->mesh->vertices.push_back({x, -0.5f, 0});
            f->mesh->uv.push_back({float(i) / 100.f, 1});
            f->mesh->uv.push_back({float(i) / 100.f, 0});
            if (i) {
                int a = 2 * i - 2;
                f->mesh->triangles.insert(f->mesh->triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
        }
        f->mesh->MarkChanged();
        auto* mr = e->AddComponent<MeshRenderer>();
        mr->texture = page;
    }
    Entity* fx = Entity::Create("particles");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->startLifetime = 1000;
    ps->shapeRadius = 3;
    ps->startSpeed = 0;
    ps->startSize = 0.3f;
    ps->maxParticles = 300;
    ps->Emit(300);
}

// Boots the headless engine on a backend ("opengl" or "software") with the scene.
bool EnsureEngine(const std::string& backend) {
    if (g_backend == backend && Engine::Get().initialised()) return true;
    Log::SetEcho(false);
    setenv("SR_HEADLESS_RENDERER", backend.c_str(), 1);
    EngineOptions o;
    o.headless = true;
    o.width = kW;
    o.height = kH;
    o.step = 1.0 / 60;
    if (!Engine::Get().Init(o)) return false;
    auto want = backend == "opengl" ? Window::Backend::OpenGL : Window::Backend::Software;
    if (RenderSystem::Get()->window().backend() != want) return false;
    BuildScene();
    Engine::Get().Frame();
    g_backend = backend;
    return true;
}

// Waits for the device to finish what it was given (a one-pixel read-back).
void Finish() {
    auto* r = static_cast<SDL_Renderer*>(RenderSystem::Get()->window().sdlRenderer());
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

void BM_FrameBuild(benchmark::State& state) {
    if (!EnsureEngine("opengl") && !EnsureEngine("software")) return state.SkipWithError("no device");
    DrawList list;
    for (auto _ : state) {
        RenderSystem::BuildFrame(list, kW, kH);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["triangles"] = double(list.triangleCount());
    state.counters["batches"] = double(list.batches.size());
}
BENCHMARK(BM_FrameBuild)->Unit(benchmark::kMicrosecond);

// Every renderer's bounds against the camera, as each frame does.
void BM_Visibility(benchmark::State& state) {
    if (!EnsureEngine("opengl") && !EnsureEngine("software")) return state.SkipWithError("no device");
    for (auto _ : state) RenderSystem::UpdateVisibility();
}
BENCHMARK(BM_Visibility)->Unit(benchmark::kMicrosecond);

// A whole headless engine frame of this scene with nothing captured (a minute is 3600 of them).
void BM_HeadlessFrame(benchmark::State& state) {
    if (!EnsureEngine("opengl") && !EnsureEngine("software")) return state.SkipWithError("no device");
    for (auto _ : state) Engine::Get().Frame();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// Projecting world points as touch and UI code does, many a frame: the camera's inverted pose is
// kept with its view volume. Its floor beside it, the pose inverted for every point.
void BM_WorldToScreenPoint(benchmark::State& state) {
    if (!EnsureEngine("opengl") && !EnsureEngine("software")) return state.SkipWithError("no device");
    Camera* cam = Camera::main();
    Vec3 p{0.25f, 0.5f, 0};
    for (auto _ : state) {
        p.x = -p.x;
        benchmark::DoNotOptimize(cam->WorldToScreenPoint(p));
    }
}
BENCHMARK(BM_WorldToScreenPoint);

void BM_WorldToScreenPointPoseInverted(benchmark::State& state) {
    if (!EnsureEngine("opengl") && !EnsureEngine("software")) return state.SkipWithError("no device");
    Camera* cam = Camera::main();
    const Transform& t = cam->transform();
    Vec3 p{0.25f, 0.5f, 0};
    for (auto _ : state) {
        p.x = -p.x;
        benchmark::DoNotOptimize(Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse().MultiplyPoint3x4(p));
        benchmark::DoNotOptimize(cam->WorldToScreenPoint(p));
    }
}
BENCHMARK(BM_WorldToScreenPointPoseInverted);

void BM_FrameDrawEngine(benchmark::State& state) {
    if (!EnsureEngine("opengl")) return state.SkipWithError("no off-screen OpenGL");
    for (auto _ : state) {
        RenderSystem::Get()->DrawFrame();
        Finish();
    }
}
BENCHMARK(BM_FrameDrawEngine)->Unit(benchmark::kMicrosecond);

// The floor: the frame's final vertices prepared once, sent with the same calls.
void BM_FrameDrawRawGeometry(benchmark::State& state) {
    if (!EnsureEngine("opengl")) return state.SkipWithError("no off-screen OpenGL");
    RenderSystem::Get()->DrawFrame();
    const DrawList& list = RenderSystem::Get()->lastFrame();
    auto* r = static_cast<SDL_Renderer*>(RenderSystem::Get()->window().sdlRenderer());
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const DrawBatch& b : list.batches)
            SDL_RenderGeometry(r, static_cast<SDL_Texture*>(b.texture ? b.texture->native : nullptr),
                               reinterpret_cast<const SDL_Vertex*>(list.vertices.data()), int(list.vertices.size()),
                               list.indices.data() + b.firstIndex, b.indexCount);
        Finish();
    }
}
BENCHMARK(BM_FrameDrawRawGeometry)->Unit(benchmark::kMicrosecond);

// The device transfer of a changed canvas (the canvas painted in place in the texture).
void CanvasUpload(benchmark::State& state, const char* backend) {
    if (!EnsureEngine(backend)) return state.SkipWithError("backend unavailable");
    auto canvas = Texture::Create(1024, 512);
    RenderSystem::Get()->Upload(*canvas);
    for (auto _ : state) {
        canvas->MutableRawTextureData()[0]++;
        RenderSystem::Get()->Upload(*canvas);
    }
    Finish();
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 512 * 4);
}
BENCHMARK_CAPTURE(CanvasUpload, opengl, "opengl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CanvasUpload, software, "software")->Unit(benchmark::kMicrosecond);

// The whole path from a separate paint buffer: LoadRawTextureData, then the transfer.
void CanvasLoadAndUpload(benchmark::State& state, const char* backend) {
    if (!EnsureEngine(backend)) return state.SkipWithError("backend unavailable");
    auto canvas = Texture::Create(1024, 512);
    std::vector<uint8_t> pixels(1024 * 512 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    RenderSystem::Get()->Upload(*canvas);
    for (auto _ : state) {
        pixels[0]++;
        canvas->LoadRawTextureData(pixels);
        RenderSystem::Get()->Upload(*canvas);
    }
    Finish();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK_CAPTURE(CanvasLoadAndUpload, opengl, "opengl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CanvasLoadAndUpload, software, "software")->Unit(benchmark::kMicrosecond);

void BM_CanvasMemcpy(benchmark::State& state) { sr::bench::CopyBaseline(state, size_t(1024) * 512 * 4); }
BENCHMARK(BM_CanvasMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return sr::bench::RunWithEngine(argc, argv); }
