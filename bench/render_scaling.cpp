// What a frame's visibility pass and draw-list build cost as the level grows, with the same
// view: a road of N stretches (the meadow's length is about 90) under a perspective camera
// that creeps along its start as it follows the bus, and a few sprites that move each frame.
// Each stretch holds what a stretch of the meadow holds: ground tiles, scenery at the
// meadow's depths (0 to 45 behind the road), props and a fill mesh, 22 renderers. The cost
// should follow the screen: "x16" is the frame at 16 times the road over the frame at once.
//
// The second series holds the road still and grows what is on screen instead: N sprites all in
// view, which costs in proportion (method and counters: ScalingSeries.h).
#include <benchmark/benchmark.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "ScalingSeries.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::bench {

namespace {

constexpr float kStretch = 16;  // world units of road per stretch
constexpr int kFrames = 120;    // timed frames per run

std::vector<std::shared_ptr<const Sprite>>& Regions() {
    static std::vector<std::shared_ptr<const Sprite>> regions = [] {
        auto page = Texture::Create(256, 256);
        std::vector<std::shared_ptr<const Sprite>> out;
        for (int i = 0; i < 16; ++i) {
            auto s = std::make_shared<Sprite>();
            s->name = "road/" + std::to_string(i);
            s->texture = page;
            s->x = (i % 4) * 64;
            s->y = (i / 4) * 64;
            s->w = s->h = 64;
            out.push_back(s);
        }
        return out;
    }();
    return regions;
}

SpriteRenderer* MakeSprite(Vec3 at, int region, float scale = 1) {
    Entity* e = Entity::Create("s");
    e->transform().position(at);
    e->transform().localScale({scale, scale, 1});
    auto* r = e->AddComponent<SpriteRenderer>();
    r->SetSprite(Regions()[size_t(region) % Regions().size()]);
    return r;
}

void Fill(float x0) {
    Entity* e = Entity::Create("fill");
    auto* f = e->AddComponent<MeshFilter>();
    f->mesh = std::make_shared<Mesh>();
    for (int i = 0; i <= 8; ++i) {
        const float x = x0 + kStretch * float(i) / 8;
        f->mesh->vertices.push_back({x, -1, 0});
        f->mesh->vertices.push_back({x, -4, 0});
        f->mesh->uv.push_back({float(i) / 8, 1});
        f->mesh->uv.push_back({float(i) / 8, 0});
        if (i) {
            const int a = 2 * i - 2;
            f->mesh->triangles.insert(f->mesh->triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    f->mesh->MarkChanged();
    e->AddComponent<MeshRenderer>();
}

void Road(int stretches) {
    for (int s = 0; s < stretches; ++s) {
        const float x0 = float(s) * kStretch;
        for (int t = 0; t < 12; ++t) MakeSprite({x0 + float(t) * 1.33f, -1, 0}, t);        // ground
        for (int k = 0; k < 4; ++k) MakeSprite({x0 + float(k) * 4, 1.5f, 0.5f}, 4 + k);   // props
        MakeSprite({x0 + 3, 2, 5}, 8, 2);                                                  // hills
        MakeSprite({x0 + 9, 3, 16}, 9, 4);
        MakeSprite({x0 + 5, 6, 36}, 10, 8);                                                // mountains
        MakeSprite({x0 + 12, 8, 45}, 11, 10);
        MakeSprite({x0 + 7, 4, 0.2f}, 12);                                                 // a sign
        Fill(x0);
    }
}

struct Drive {
    Camera* camera = nullptr;
    std::vector<Ref<Entity>> movers;
    DrawList list;
    float x = 0;
};

// The meadow's camera, 15.6 behind the road, and the bus: 8 sprites moving every frame.
Drive StartDrive() {
    Drive d;
    Entity* ce = Entity::Create("Main Camera");
    ce->tag = "MainCamera";
    ce->transform().position({8, 3, -15.6f});
    d.camera = ce->AddComponent<Camera>();
    d.camera->fieldOfView = 42;
    for (int i = 0; i < 8; ++i) d.movers.emplace_back(&MakeSprite({8.f + float(i) * 0.3f, 0, 0}, 13 + i % 3)->entity());
    return d;
}

void DriveFrame(Drive& d) {
    // Along the first two stretches and back, so every road length shows the same view.
    d.x += 0.05f;
    const float x = 8 + (d.x > 16 ? 32 - d.x : d.x);
    if (d.x > 32) d.x = 0;
    d.camera->transform().position({x, 3, -15.6f});
    for (size_t i = 0; i < d.movers.size(); ++i)
        if (d.movers[i]) d.movers[i]->transform().position({x + float(i) * 0.3f, 0, 0});
    RenderSystem::UpdateVisibility();
    RenderSystem::BuildFrame(d.list, 1024, 768);
}

// The scaling series of the drive through the scene `build` makes for each size: warmed past the
// renderer's still passes, then kFrames timed.
void DriveOverScenes(benchmark::State& state, const std::vector<int>& sizes, const std::function<void(int)>& build) {
    Drive drive;
    RunScaling(state, {.setup =
                           [&](int n) {
                               build(n);
                               drive = StartDrive();
                               for (int i = 0; i < int(RenderIndex::kStillPasses) + 5; ++i) DriveFrame(drive);
                           },
                       .timed =
                           [&](int) {
                               for (int i = 0; i < kFrames; ++i) DriveFrame(drive);
                           },
                       .reset =
                           [&] {
                               drive = Drive{};
                               Scene::Get().Clear();
                           },
                       .sizes = sizes});
}

}  // namespace

static void BM_FrameOverRoadLength(benchmark::State& state) {
    EngineHarness h;
    const std::vector<int> sizes = ScalingSizes({90, 180, 360, 720, 1440});
    DriveOverScenes(state, sizes, [](int n) { Road(n); });
    const std::string a = SizeName(sizes.front()), b = SizeName(sizes.back());
    state.counters["frame_us_" + a] = state.counters["ms_" + a] * 1e3 / kFrames;
    state.counters["frame_us_" + b] = state.counters["ms_" + b] * 1e3 / kFrames;
    state.counters["x_longest"] = state.counters["ms_" + b] / state.counters["ms_" + a];
}
BENCHMARK(BM_FrameOverRoadLength)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A short road (the same 90 stretches) with N more sprites in view.
static void BM_FrameOverSpritesOnScreen(benchmark::State& state) {
    EngineHarness h;
    const std::vector<int> sizes = ScalingSizes({100, 200, 400, 800, 1600});
    DriveOverScenes(state, sizes, [](int n) {
        Road(90);
        for (int i = 0; i < n; ++i) MakeSprite({4.f + float(i % 40) * 0.4f, float(i / 40) * 0.2f - 2, 0}, i);
    });
    const std::string b = SizeName(sizes.back());
    state.counters["frame_us_" + b] = state.counters["ms_" + b] * 1e3 / kFrames;
}
BENCHMARK(BM_FrameOverSpritesOnScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
