// The runtime's hot paths: a frame of many components, many waiting routines, template
// copies and scene document loads.
#include <benchmark/benchmark.h>

#include <string>

#include "EngineHarness.h"
#include "engine/core/Document.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace sr::bench {

// Update adds speed once per frame without scaling by elapsed time, so the work is one virtual
// call and one addition. angle is left out of Reflect.
class Spinner : public Component {
public:
    float speed = 1;
    float angle = 0;
    void Reflect(Fields& f) override { f("speed", speed); }
    void Update() override { angle += speed; }
};
SR_COMPONENT(Spinner);

class Follower : public Component {
public:
    Ref<Entity> target;
    float lag = 0;
    void Reflect(Fields& f) override { f("target", target); }
    void LateUpdate() override {
        if (Entity* t = target.get()) lag = t->transform().localPosition().x;
    }
};
SR_COMPONENT(Follower);

static void BM_FrameOf10000EntitiesWithTwoComponents(benchmark::State& state) {
    EngineHarness h;
    Entity* first = nullptr;
    for (int i = 0; i < 10000; ++i) {
        Entity* e = Entity::Create("e" + std::to_string(i));
        e->AddComponent<Spinner>();
        // The first entity targets itself because first is still null; the others target that
        // first one. Every LateUpdate therefore has a reference to resolve.
        e->AddComponent<Follower>()->target = first ? first : e;
        if (!first) first = e;
    }
    // One frame runs untimed, so first-frame work stays out of the measurement.
    h.Frame();
    for (auto _ : state) h.Frame();
}
BENCHMARK(BM_FrameOf10000EntitiesWithTwoComponents)->Unit(benchmark::kMillisecond);

// The loop has no exit: a routine that wakes goes straight back to waiting, so the number of
// waiting routines doesn't shrink.
static Routine Waiter() {
    for (;;) co_await WaitForSeconds(1000.f);
}

static void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    EngineHarness h;
    Component* owner = Entity::Create("owner")->AddComponent<Spinner>();
    for (int i = 0; i < 10000; ++i) owner->StartRoutine(Waiter());
    h.Frame();
    // Ticks one scheduler phase directly, which keeps component updates out of the figure.
    for (auto _ : state) Scheduler::Tick(Scheduler::Phase::AfterUpdate);
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMillisecond);

// Ids start at 1 and a parent's id is always lower than its child's, so parents come first in the
// text. Entities 2 to 4 hang under 1 and 5 to 8 under 2: for i = 6, (6 - 1) / 4 + 1 = 2.
static std::string MakeDocument(int entities) {
    std::string s = R"({"entities":[)";
    for (int i = 1; i <= entities; ++i) {
        if (i > 1) s += ",";
        s += R"({"id":)" + std::to_string(i) + (i > 1 ? R"(,"parent":)" + std::to_string((i - 1) / 4 + 1) : "") +
             R"(,"name":"n)" + std::to_string(i) + R"(","transform":{"position":[)" + std::to_string(i % 7) +
             R"(,1,0]},"components":[{"type":"Spinner","speed":2},{"type":"Follower","target":{"ref":1}}]})";
    }
    return s + "]}";
}

static void BM_Instantiate40EntityTemplate(benchmark::State& state) {
    EngineHarness h;
    auto doc = Document::Parse(MakeDocument(40), "bench-template");
    for (auto _ : state) {
        auto roots = Instantiate(*doc);
        // Removing the copies is untimed, and doing it every pass stops them from piling up.
        state.PauseTiming();
        for (Entity* r : roots) DestroyImmediate(r);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate40EntityTemplate)->Unit(benchmark::kMicrosecond);

static void BM_Load2000EntitySceneDocument(benchmark::State& state) {
    EngineHarness h;
    std::string text = MakeDocument(2000);
    for (auto _ : state) {
        // Parsing is inside the loop here, so the result covers parse, load and the first frame
        // after it.
        auto doc = Document::Parse(text, "bench-scene");
        Scene::Get().LoadScene(doc);
        h.Frame();
    }
}
BENCHMARK(BM_Load2000EntitySceneDocument)->Unit(benchmark::kMillisecond);

}  // namespace sr::bench
