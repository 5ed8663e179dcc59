/*
 * Runs delayed calls, repeating calls and short scale or move animations as routines. Each public
 * entry point builds a routine and hands it to Schedule, which starts it with an owning entity and
 * a tag made of a common prefix and a kind. That prefix is what Clear sweeps by, and the full tag
 * is what RandomMethodCount counts by. Routines hold entities as Ref and test them again after
 * waiting, since an entity other than the owner can vanish meanwhile.
 */
#include "game/core/MgrTool.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAction.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"

namespace sr {

SR_COMPONENT(MgrTool);

void MgrTool::Reflect(Fields& f) {
    f.state("_TempGo", _TempGo);
    f.state("_TempTime", _TempTime);
}

Routine MgrTool::IE_YieldMethod(float yieldTime, std::function<void()> method) {
    co_await WaitForSeconds(yieldTime);
    if (method) method();
}

Routine MgrTool::IE_YieldMethod(std::function<void()> method) {
    co_await EndOfFrame();
    if (method) method();
}

namespace {
// The tag of everything MgrTool schedules, whoever owns it: Clear() ends them by it.
constexpr const char* kTag = "MgrTool:";
}  // namespace

// The kind completes the tag, so "random" here must stay spelled as in RandomMethodCount, or the
// count drops to zero.
void MgrTool::Schedule(Entity& owner, Routine routine, const char* kind) {
    Scheduler::Start(&owner, std::move(routine), std::string(kTag) + kind);
}

void MgrTool::YieldMethod(Entity& owner, float yieldTime, std::function<void()> method) {
    Schedule(owner, IE_YieldMethod(yieldTime, std::move(method)), "yield");
}

void MgrTool::YieldMethod(Entity& owner, std::function<void()> method) {
    Schedule(owner, IE_YieldMethod(std::move(method)), "yield");
}

void MgrTool::RandomMethod(Entity* go, std::function<void()> method, float minDuration, float maxDuration) {
    AddRandom(go, std::move(method), nullptr, minDuration, maxDuration);
}

void MgrTool::RandomMethod(Entity* go, std::function<void(float)> method, float minDuration, float maxDuration) {
    AddRandom(go, nullptr, std::move(method), minDuration, maxDuration);
}

void MgrTool::AddRandom(Entity* go, std::function<void()> method, std::function<void(float)> durMethod,
                        float minDuration, float maxDuration) {
    if (!go) return;  // an entry with no owner would only be dropped again
    RM rm;
    rm.Go = go;
    rm.Method = std::move(method);
    rm.DurMethod = std::move(durMethod);
    rm.Min = minDuration;
    rm.Max = maxDuration;
    // With min 2 and max 5, a draw of 4 and a head start of 1.5 give a first call after about 2.5
    // s. The head start is capped by min, so it does not exceed the drawn interval.
    rm.Duration = Random::Range(minDuration, maxDuration);
    // A random head start spreads the first firings of entries made in the same frame.
    rm.LastTime = Random::Range(0.f, minDuration);
    Schedule(*go, IE_RandomMethod(std::move(rm)), "random");
}

// The entry is taken by value: the routine keeps its own timer and callbacks across frames, and
// entries share nothing.
Routine MgrTool::IE_RandomMethod(RM rm) {
    for (;;) {
        co_await NextFrame();
        if (!rm.Go) co_return;
        if (rm.LastTime > rm.Duration) {
            if (rm.Method) rm.Method();
            // Runs before the next interval is drawn, so the callback receives the interval that
            // has just passed.
            if (rm.DurMethod) rm.DurMethod(rm.Duration);
            rm.Duration = Random::Range(rm.Min, rm.Max);
            rm.LastTime = 0;
        } else {
            rm.LastTime += Time::deltaTime();
        }
    }
}

size_t MgrTool::RandomMethodCount() const { return Scheduler::CountTagged(std::string(kTag) + "random"); }

void MgrTool::TweenPress(Entity& go, float duration, float to) {
    // Running scale tweens go first, or they would keep writing the same scale as the new one.
    for (TweenScale* t : go.GetComponents<TweenScale>()) DestroyImmediate(t);
    Vec3 start = go.transform().localScale();
    TweenScale::Begin(go, duration, start * to);
    Ref<Entity> ref(go);
    // The way back starts after a fixed 0.1 s, whatever `duration` is. A scale of 2 with `to` 1.2
    // heads for 2.4, then returns to 2.
    YieldMethod(go, 0.1f, [ref, duration, start] {
        if (Entity* e = ref.get()) TweenScale::Begin(*e, duration, start);
    });
}

void MgrTool::TweenShake(Entity& go, float delay) {
    // Drops a repeat on the same entity within 0.5 s of the last shake. Only the latest entity is
    // remembered, and IE_TweenPressShake sets the mark.
    if (_TempGo.get() == &go && Time::time() - _TempTime < 0.5f) return;
    Schedule(go, IE_TweenPressShake(Ref<Entity>(go), delay), "shake");
}

Routine MgrTool::IE_TweenPressShake(Ref<Entity> go, float delay) {
    _TempGo = go;
    _TempTime = Time::time();
    co_await WaitForSeconds(delay);
    if (!go) co_return;
    Vec3 start = go->transform().localScale();
    struct Step {
        float factor, duration;
    };
    // Factors apply to the starting scale, not to the step before: a scale of 2 goes 2.6, 1.8,
    // 2.4, 2, 2.1, 2 in 0.45 s.
    static constexpr Step kSteps[] = {{1.3f, 0.1f}, {0.9f, 0.09f}, {1.2f, 0.08f}, {1.0f, 0.07f}, {1.05f, 0.06f}, {1.f, 0.05f}};
    for (const Step& s : kSteps) {
        if (!go) co_return;
        TweenScale::Begin(*go, s.duration, start * s.factor);
        co_await WaitForSeconds(s.duration);
    }
}

void MgrTool::CollectionAnimation(Entity& target, Entity& go1, Entity& go2, float y, float time, float duration,
                                  std::function<void()> action) {
    Schedule(go1, IE_Collection(Ref<Entity>(target), Ref<Entity>(go1), Ref<Entity>(go2), y, time, duration,
                                std::move(action)),
             "collect");
}

Routine MgrTool::IE_Collection(Ref<Entity> target, Ref<Entity> go1, Ref<Entity> go2, float y, float time,
                               float duration, std::function<void()> action) {
    // `duration` is the wait before the flight and `time` the flight itself: with 0.5 and 1, `go2`
    // rises at 0.5 s, sinks at 1 s, and `action` runs at 1.5 s.
    co_await WaitForSeconds(duration);
    if (go1 && target) {
        go1->transform().SetParent(&target->transform(), true);
        // Local zero under the new parent is the target's own origin, so the flight still ends
        // there if the target moves.
        TweenPosition::Begin(*go1, time, Vec3{0, 0, 0});
    }
    if (go2) Tween::MoveBy(*go2, {0, y, 0}, time / 2)->SetEase(Ease::EaseOutQuad);
    co_await WaitForSeconds(time / 2);
    if (go2) Tween::MoveBy(*go2, {0, -y, 0}, time / 2)->SetEase(Ease::EaseInCubic);
    co_await WaitForSeconds(time / 2);
    if (action) action();
}

// Draws again until the value differs, so the range must hold at least one value other than
// `except`; otherwise the loop does not end.
int MgrTool::RandomExcept(int from, int to, int except) {
    int v;
    do {
        v = Random::Range(from, to);
    } while (v == except);
    return v;
}

// The tag reaches routines owned by other entities; the second call ends those started on this
// component itself.
void MgrTool::Clear() {
    Scheduler::StopEveryTagged(kTag);
    StopAllRoutines();
}

// False does nothing here, and it does not reopen gestures: that takes OpenGestures(true).
void MgrTool::CloseGestures(bool isClose) {
    if (!isClose) return;
    if (auto* g = Scene::Get().FindObjectOfType<GestureInput>(true); g && g->enabled()) g->enabled(false);
}

void MgrTool::OpenGestures(bool isOpen) {
    if (!isOpen) return;
    if (auto* g = Scene::Get().FindObjectOfType<GestureInput>(true); g && !g->enabled()) g->enabled(true);
}

}  // namespace sr
