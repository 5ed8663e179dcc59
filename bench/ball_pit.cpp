// How a ball pit's cost per frame grows with its balls: N = 63 ... 500 balls of one pit
// (OceanBall under a HaiYangQiuControl) piled in a tub, each frame stepping the pile's
// contacts. A pile touches each ball to a few neighbours, so the cost should double with N
// (method and counters: ScalingSeries.h).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "EngineHarness.h"
#include "ScalingSeries.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/events/traffic/HaiYangQiuControl.h"
#include "game/events/traffic/OceanBall.h"

namespace sr::bench {
namespace {

// A tub as wide as a level's pit for n balls (five rows deep), filled and left to settle.
void MakePit(int n) {
    const int perRow = std::max(14, n / 5);
    const float width = float(perRow) * 0.34f + 0.6f;
    Entity* floor = Entity::Create("Floor");
    floor->AddComponent<BoxCollider2D>()->size = {width + 2, 0.4f};
    for (float side : {-1.f, 1.f}) {
        Entity* wall = Entity::Create("Rim");
        wall->transform().position({side * (width / 2 + 0.2f), 1, 0});
        wall->AddComponent<BoxCollider2D>()->size = {0.4f, 2.4f};
    }
    Entity* pit = Entity::Create("BallPit");
    auto* control = pit->AddComponent<HaiYangQiuControl>();
    for (int i = 0; i < n; ++i) {
        Entity* ball = Entity::Create("OceanBall", pit);
        ball->transform().position({-width / 2 + 0.3f + float(i % perRow) * 0.34f + (i / perRow % 2 ? 0.17f : 0.f),
                                    0.4f + float(i / perRow) * 0.33f, 0});
        ball->AddComponent<Rigidbody2D>()->mass(0.08f);
        ball->AddComponent<CircleCollider2D>()->radius = 0.16f;
        ball->AddComponent<OceanBall>()->_Control = *control;
        control->_OceanBall.emplace_back(*ball);
    }
}

}  // namespace

static void BM_BallPitFrames(benchmark::State& state) {
    EngineHarness h;
    RunScaling(state, {.setup =
                           [&](int n) {
                               MakePit(n);
                               h.Seconds(1);  // settled into a pile
                           },
                       .timed = [&](int) { h.Frames(50); },
                       .reset = [] { Scene::Get().Clear(); },
                       .sizes = {63, 125, 250, 500},
                       .rounds = 5});
}
BENCHMARK(BM_BallPitFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
