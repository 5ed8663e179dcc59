// How tear-down and start-up grow with the scene: each benchmark builds N = 1k, 2k, 4k, 8k, 16k
// and 32k of something (untimed), times one path over all of them (best of five), and reports
// the time at each N ("ms_1k" ...) and the growth per doubling ("x_2k" = t(2k) / t(1k), ...;
// "worst_x" the largest). Linear work doubles (2x); work that scans a list per item grows 4x.
// Expect one step a little over 2x where the working set outgrows the core's cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "EngineHarness.h"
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

// setup(n) builds the world; timed() is the path measured. Runs once per benchmark iteration.
void Series(benchmark::State& state, const std::function<void(int)>& setup, const std::function<void()>& timed) {
    EngineHarness h;
    constexpr int kSizes[] = {1000, 2000, 4000, 8000, 16000, 32000};
    for (auto _ : state) {
        double best[std::size(kSizes)];
        double total = 0;
        for (size_t i = 0; i < std::size(kSizes); ++i) {
            best[i] = 1e30;
            for (int rep = 0; rep < 5; ++rep) {
                Scene::Get().Clear();
                Scheduler::Clear();
                setup(kSizes[i]);
                auto t0 = std::chrono::steady_clock::now();
                timed();
                double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                best[i] = std::min(best[i], s);
                total += s;
            }
        }
        state.SetIterationTime(total);
        double worst = 0;
        for (size_t i = 0; i < std::size(kSizes); ++i) {
            state.counters["ms_" + std::to_string(kSizes[i] / 1000) + "k"] = best[i] * 1e3;
            if (i == 0) continue;
            double x = best[i] / std::max(best[i - 1], 1e-9);
            state.counters["x_" + std::to_string(kSizes[i] / 1000) + "k"] = x;
            worst = std::max(worst, x);
        }
        state.counters["worst_x"] = worst;
    }
    Scene::Get().Clear();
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

}  // namespace sr::bench
