// How creating and tearing down physics objects grows with their number: N = 1k, 2k, 4k, 8k
// entities, each with a Rigidbody2D and a BoxCollider2D (a pile of snowballs, coins or
// stars). Each benchmark times one path over all N (best of three) and reports the time at
// each N ("ms_1k" ...) and the growth per doubling ("x_2k" = t(2k) / t(1k), ...; "worst_x" the
// largest). Linear work doubles (2x); a scan of every collider per body grows 4x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr::bench {

namespace {

constexpr int kSizes[] = {1000, 2000, 4000, 8000};

void Series(benchmark::State& state, const std::function<void(int)>& setup, const std::function<void(int)>& timed) {
    EngineHarness h;
    for (auto _ : state) {
        double best[std::size(kSizes)];
        double total = 0;
        for (size_t i = 0; i < std::size(kSizes); ++i) {
            best[i] = 1e30;
            for (int rep = 0; rep < 3; ++rep) {
                Scene::Get().Clear();
                setup(kSizes[i]);
                // Starts run and a physics step settles the world, so only the path below is
                // timed (Box2D searches its list of proxies moved since the last step when
                // one is destroyed: bodies made and removed before any step cost more).
                h.Seconds(0.05);
                auto t0 = std::chrono::steady_clock::now();
                timed(kSizes[i]);
                double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                best[i] = std::min(best[i], s);
                total += s;
            }
        }
        Scene::Get().Clear();
        state.SetIterationTime(total);
        double worst = 0;
        for (size_t i = 0; i < std::size(kSizes); ++i) {
            std::string k = std::to_string(kSizes[i] / 1000) + "k";
            state.counters["ms_" + k] = best[i] * 1e3;
            if (i > 0) {
                double x = best[i] / best[i - 1];
                state.counters["x_" + k] = x;
                worst = std::max(worst, x);
            }
        }
        state.counters["worst_x"] = worst;
    }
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

}  // namespace sr::bench
