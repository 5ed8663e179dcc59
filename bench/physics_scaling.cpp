// How creating and tearing down physics objects grows with their number: N = 1k ... 32k
// entities, each with a Rigidbody2D and a collider (a pile of snowballs, coins or stars). Each
// benchmark times one path over all N (method and counters: ScalingSeries.h).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "ScalingSeries.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr::bench {

namespace {

// setup(n) builds the world, then starts run and a physics step settles it, so only the path
// is timed; `stepped` false leaves the world as made (Box2D still holds every new proxy in its
// list of moved proxies, as a template dropped in the frame it was made does).
void Series(benchmark::State& state, const std::function<void(int)>& setup, const std::function<void(int)>& timed,
            bool stepped = true) {
    EngineHarness h;
    RunScaling(state, {.setup =
                           [&](int n) {
                               setup(n);
                               if (stepped) h.Seconds(0.05);
                           },
                       .timed = timed,
                       .reset = [] { Scene::Get().Clear(); }});
}

// A loose pile: each entity a body with one collider, spaced so nothing touches.
void MakeBodies(int n) {
    for (int i = 0; i < n; ++i) {
        Entity* e = Entity::Create("ball");
        e->transform().position({float(i % 100) * 2.f, float(i / 100) * 2.f, 0});
        e->AddComponent<Rigidbody2D>()->gravityScale(0);
        e->AddComponent<BoxCollider2D>();
    }
}

// The same, but as children of one holder, as a level's pooled props are.
Entity* MakeChildBodies(int n) {
    Entity* holder = Entity::Create("pool");
    for (int i = 0; i < n; ++i) {
        Entity* e = Entity::Create("star", holder);
        e->transform().position({float(i % 100) * 2.f, float(i / 100) * 2.f, 0});
        e->AddComponent<Rigidbody2D>()->gravityScale(0);
        e->AddComponent<CircleCollider2D>();
    }
    return holder;
}

std::vector<Ref<Entity>> g_made;

}  // namespace

static void BM_CreateBodies(benchmark::State& state) {
    Series(state, [](int) {}, [](int n) { MakeBodies(n); });
}
BENCHMARK(BM_CreateBodies)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_ClearBodies(benchmark::State& state) {
    Series(state, [](int n) { MakeBodies(n); }, [](int) { Scene::Get().Clear(); });
}
BENCHMARK(BM_ClearBodies)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A scene cleared in the frame its bodies were made (a load replaced at once, a test's scene).
static void BM_ClearBodiesBeforeStep(benchmark::State& state) {
    Series(state, [](int n) { MakeBodies(n); }, [](int) { Scene::Get().Clear(); }, false);
}
BENCHMARK(BM_ClearBodiesBeforeStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A pool of bodies made and dropped before any step, beside a settled world that stays (a
// template instantiated and destroyed at once in a running level).
static void BM_DropPoolBeforeStep(benchmark::State& state) {
    Entity* pool = nullptr;
    Series(
        state,
        [&](int n) {
            MakeBodies(200);
            Scene::Get().BeginFrame();
            PhysicsWorld::Current()->Step(0.02f);
            pool = MakeChildBodies(n);
        },
        [&](int) { DestroyImmediate(pool); }, false);
}
BENCHMARK(BM_DropPoolBeforeStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Each body destroyed at the end of the frame, in the order made (a level's props picked up).
static void BM_DestroyBodiesInOrder(benchmark::State& state) {
    Series(
        state,
        [](int n) {
            g_made.clear();
            MakeBodies(n);
            for (Entity* r : Scene::Get().roots()) g_made.emplace_back(r);
        },
        [](int) {
            for (auto& r : g_made)
                if (r) Destroy(r.get());
            Scene::Get().EndOfFrame();
        });
}
BENCHMARK(BM_DestroyBodiesInOrder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One holder of N bodies switched off and on again (a pool hidden and shown).
static void BM_DisableEnablePool(benchmark::State& state) {
    Series(
        state, [](int n) { MakeChildBodies(n); },
        [](int) {
            Entity* pool = Scene::Get().roots().back();
            pool->SetActive(false);
            pool->SetActive(true);
        });
}
BENCHMARK(BM_DisableEnablePool)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// No engine code: the blocks a body with a collider takes (entity, components, their lists,
// Box2D's body, fixture, shape and proxy: about 1.5 KB), read and freed (ScalingSeries.h).
static void BM_MemoryReference(benchmark::State& state) {
    MemoryReference(state, {320, 32, 192, 32, 256, 32, 192, 96, 160, 64});
}
BENCHMARK(BM_MemoryReference)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
