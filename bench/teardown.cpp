// How tear-down and start-up grow with the scene: each benchmark builds N = 1k ... 32k of
// something and times one path over all of them (method and counters: ScalingSeries.h).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "EngineHarness.h"
#include "ScalingSeries.h"
#include "engine/core/Document.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::bench {

namespace {

class Idle : public Component {};

Routine Wait() {
    for (;;) co_await WaitForSeconds(1000.f);
}

// setup(n) builds the world; timed() is the path measured.
void Series(benchmark::State& state, const std::function<void(int)>& setup, const std::function<void()>& timed) {
    EngineHarness h;
    RunScaling(state, {.setup = setup,
                       .timed = [&](int) { timed(); },
                       .reset = [] {
                           Scene::Get().Clear();
                           Scheduler::Clear();
                       }});
}

}  // namespace

// Components created and destroyed before their first frame: every one is still waiting for
// Start when it goes (a template instantiated and dropped at once, a scene replaced early).
static void BM_DestroyBeforeStart(benchmark::State& state) {
    Entity* parent = nullptr;
    Series(
        state,
        [&](int n) {
            parent = Entity::Create("parent");
            for (int i = 0; i < n; ++i) Entity::Create("e", parent)->AddComponent<Idle>();
        },
        [&] { DestroyImmediate(parent); });
}
BENCHMARK(BM_DestroyBeforeStart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// N owners each starting one routine that waits.
static void BM_StartRoutines(benchmark::State& state) {
    std::vector<Component*> owners;
    Series(
        state,
        [&](int n) {
            owners.clear();
            Entity* parent = Entity::Create("parent");
            for (int i = 0; i < n; ++i) owners.push_back(Entity::Create("e", parent)->AddComponent<Idle>());
        },
        [&] {
            for (Component* c : owners) c->StartRoutine(Wait());
        });
}
BENCHMARK(BM_StartRoutines)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// N owners with a waiting routine each, destroyed together: their routines stop with them.
static void BM_DestroyRoutineOwners(benchmark::State& state) {
    Entity* parent = nullptr;
    Series(
        state,
        [&](int n) {
            parent = Entity::Create("parent");
            for (int i = 0; i < n; ++i) Entity::Create("e", parent)->AddComponent<Idle>()->StartRoutine(Wait());
        },
        [&] { DestroyImmediate(parent); });
}
BENCHMARK(BM_DestroyRoutineOwners)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// N sprites at the top of the scene, replaced by a scene load (oldest first, as loads go).
static void BM_LoadOverSprites(benchmark::State& state) {
    auto empty = Document::Parse(R"({"entities":[]})", "empty");
    Series(
        state,
        [&](int n) {
            for (int i = 0; i < n; ++i) Entity::Create("sprite")->AddComponent<SpriteRenderer>();
            Scene::Get().BeginFrame();  // started, as in a running game
            Scene::Get().LoadScene(empty);
        },
        [&] { Scene::Get().BeginFrame(); });
}
BENCHMARK(BM_LoadOverSprites)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// N sprites destroyed one by one in the order they were made, at the end of a frame.
static void BM_DestroySpritesInOrder(benchmark::State& state) {
    std::vector<Entity*> sprites;
    Series(
        state,
        [&](int n) {
            sprites.clear();
            for (int i = 0; i < n; ++i) {
                sprites.push_back(Entity::Create("sprite"));
                sprites.back()->AddComponent<SpriteRenderer>();
            }
            Scene::Get().BeginFrame();
            for (Entity* e : sprites) Destroy(e);
        },
        [&] { Scene::Get().EndOfFrame(); });
}
BENCHMARK(BM_DestroySpritesInOrder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// No engine code: the blocks a sprite entity takes (entity, its component list, the sprite
// renderer), read and freed (ScalingSeries.h).
static void BM_MemoryReference(benchmark::State& state) { MemoryReference(state, {320, 32, 368}); }
BENCHMARK(BM_MemoryReference)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
