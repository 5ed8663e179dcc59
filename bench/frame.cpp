// A whole headless frame of the real bus selection scene (buses hopping on their plates, the
// row's parallax, the UI root and its anchors, the skeleton passengers), with nothing captured:
// the cost every automated run and every test pays per frame. BM_SelectBusFrame reports it,
// "allocs_per_frame", the heap allocations a steady frame makes (every operator new counts),
// and the p50 and p99 of the same frames measured as --frame-stats does (FrameStats), with the
// contacts that began in those frames. BM_ContactAllocs, BM_AnimationNoticeAllocs and
// BM_VisibilityAllocs drive the events such a frame meets (contacts beginning and ending,
// animation loops completing and firing events, renderers turning visible), one kind each, and
// report the allocations per event; BM_KinematicTriggerAllocs the same for a kinematic body
// held over a trigger (the overlaps no Box2D contact reports), per step of overlap;
// BM_EventInvokeAllocs an event raised to a listener that captures more than fits in place;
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

#include "CountingNew.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "EngineHarness.h"
#include "engine/anim/AnimationState.h"
#include "engine/app/FrameStats.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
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
    const uint64_t enters = PhysicsWorld::Current()->stats().enters;
    uint64_t before = g_allocations.load();
    for (auto _ : state) h->Frame();
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
    state.counters["contacts_per_frame"] =
        double(PhysicsWorld::Current()->stats().enters - enters) / double(state.iterations());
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

// Allocations per event, over events that each did happen.
static void CountPerEvent(benchmark::State& state, const char* name, uint64_t allocations, uint64_t events) {
    if (events == 0) return state.SkipWithError("no events");
    state.counters[name] = double(allocations) / double(events);
}

// Hears every contact and trigger overlap, as the buses' plates and the stations' zones do.
struct ContactCounter : Component {
    uint64_t enters = 0, exits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

// A ball put on the ground in one step and lifted off in the next: a contact with its points
// begins and ends every two steps.
static void BM_ContactAllocs(benchmark::State& state) {
    auto h = std::make_unique<EngineHarness>(EngineHarness::PhysicsPaced());
    Entity* ground = Entity::Create("ground");
    ground->transform().position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->size = {40, 1};
    ground->GetComponent<BoxCollider2D>()->Refresh();
    auto* heard = ground->AddComponent<ContactCounter>();
    Entity* ball = Entity::Create("ball");
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->gravityScale(0);
    ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
    ball->GetComponent<CircleCollider2D>()->Refresh();
    auto hop = [&] {
        for (float y : {0.45f, 5.f}) {
            ball->transform().position({0, y, 0});
            rb->velocity({0, 0});
            h->Frame();
        }
    };
    for (int i = 0; i < 10; ++i) hop();
    const uint64_t enters = heard->enters, exits = heard->exits;
    uint64_t before = g_allocations.load();
    for (auto _ : state) hop();
    CountPerEvent(state, "allocs_per_contact", g_allocations.load() - before, heard->enters - enters);
    if (heard->exits - exits != heard->enters - enters) state.SkipWithError("enters and exits differ");
    h.reset();
}
BENCHMARK(BM_ContactAllocs);

// A kinematic body (a dragged dinosaur) held over a trigger for a few steps, then beside it:
// the overlaps the kinematic pass finds itself, per step of overlap.
static void BM_KinematicTriggerAllocs(benchmark::State& state) {
    auto h = std::make_unique<EngineHarness>(EngineHarness::PhysicsPaced());
    Entity* zone = Entity::Create("zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->size = {2, 2};
    box->isTrigger = true;
    box->Refresh();
    auto* heard = zone->AddComponent<ContactCounter>();
    Entity* held = Entity::Create("held");
    held->AddComponent<Rigidbody2D>()->bodyType(RigidbodyType2D::Kinematic);
    held->AddComponent<CircleCollider2D>()->radius = 0.5f;
    held->GetComponent<CircleCollider2D>()->Refresh();
    uint64_t overlapSteps = 0;
    auto pass = [&](bool counting) {
        held->transform().position({0, 0, 0});
        for (int i = 0; i < 4; ++i, overlapSteps += counting) h->Frame();
        held->transform().position({6, 0, 0});
        h->Frame();
    };
    for (int i = 0; i < 10; ++i) pass(false);
    const uint64_t enters = heard->enters;
    uint64_t before = g_allocations.load();
    for (auto _ : state) pass(true);
    CountPerEvent(state, "allocs_per_overlap_step", g_allocations.load() - before, overlapSteps);
    if (heard->enters == enters) state.SkipWithError("the kinematic pass found no overlap");
    if (heard->exits != heard->enters) state.SkipWithError("enters and exits differ");
    h.reset();
}
BENCHMARK(BM_KinematicTriggerAllocs);

// A short looped animation stepped a whole cycle at a time: a completion and an event each
// update, and a handler that updates the state again from inside the delivery.
static void BM_AnimationNoticeAllocs(benchmark::State& state) {
    Value v;
    if (!ParseJson(R"({ "name": "hop", "bones": [ { "name": "root" } ],
                        "animations": { "hop": { "duration": 0.5, "events": [[0.25, "AE_Hop"]] } } })", v))
        return state.SkipWithError("bad skeleton");
    AnimationState anim(SkeletonData::FromValue(v, "hop"));
    uint64_t notices = 0;
    Connection completed = anim.onComplete.Connect([&](TrackEntry&) { ++notices; });
    Connection fired = anim.onEvent.Connect([&](TrackEntry&, const AnimationEvent&) {
        ++notices;
        anim.Update(0);
    });
    anim.SetAnimation(0, "hop", true);
    for (int i = 0; i < 10; ++i) anim.Update(0.5f);
    const uint64_t start = notices;
    uint64_t before = g_allocations.load();
    for (auto _ : state) anim.Update(0.5f);
    CountPerEvent(state, "allocs_per_notice", g_allocations.load() - before, notices - start);
}
BENCHMARK(BM_AnimationNoticeAllocs);

// Listeners are raised in place, not copied: what a raise allocates, per raise (target 0).
static void BM_EventInvokeAllocs(benchmark::State& state) {
    struct Owner : Object {};
    Owner owner;
    Event<int> event;
    uint64_t a = 0, b = 0, c = 0, d = 0;
    event.Add(owner, [&a, &b, &c, &d](int n) { a += uint64_t(n), b += a, c += b, d += c; });
    event.Invoke(1);
    uint64_t raises = 0;
    uint64_t before = g_allocations.load();
    for (auto _ : state) {
        event.Invoke(1);
        ++raises;
    }
    benchmark::DoNotOptimize(d);
    CountPerEvent(state, "allocs_per_raise", g_allocations.load() - before, raises);
}
BENCHMARK(BM_EventInvokeAllocs);

struct SeenCounter : Component {
    uint64_t changes = 0;
    void OnBecameVisible() override { ++changes; }
    void OnBecameInvisible() override { ++changes; }
};

// A sprite turning visible and invisible, told to a component on its entity.
static void BM_VisibilityAllocs(benchmark::State& state) {
    auto h = std::make_unique<EngineHarness>();
    Entity* e = Entity::Create("sprite");
    auto* sprite = e->AddComponent<SpriteRenderer>();
    auto* seen = e->AddComponent<SeenCounter>();
    for (int i = 0; i < 10; ++i) sprite->SetVisible(i % 2 == 0);
    const uint64_t start = seen->changes;
    uint64_t before = g_allocations.load();
    for (auto _ : state) {
        sprite->SetVisible(!sprite->isVisible());
    }
    CountPerEvent(state, "allocs_per_change", g_allocations.load() - before, seen->changes - start);
    h.reset();
}
BENCHMARK(BM_VisibilityAllocs);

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
