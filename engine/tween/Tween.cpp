/*
 * Each factory adds a new TweenAction to the entity, fills in its goal and returns it for chained
 * settings. From then on the action runs from its own Update and destroys itself, so the pointer
 * should not be kept past its end.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/tween/Tint.h"
#include "engine/tween/TweenAction.h"

namespace sr {

namespace {
// Always adds a component instead of reusing one, so several tweens can run on one entity. Callers
// can set the goal afterwards because only the action's Update reads it.
TweenAction* Start(Entity& e, TweenAction::Kind kind, float time) {
    auto* a = e.AddComponent<TweenAction>();
    a->kind = kind;
    a->Setup(time);
    return a;
}
}  // namespace

TweenAction* Tween::MoveTo(Entity& e, Vec3 p, float time) {
    auto* a = Start(e, TweenAction::Kind::MoveTo, time);
    a->target = p;
    return a;
}

TweenAction* Tween::MoveToLocal(Entity& e, Vec3 p, float time) {
    auto* a = Start(e, TweenAction::Kind::MoveToLocal, time);
    a->target = p;
    return a;
}

TweenAction* Tween::MoveBy(Entity& e, Vec3 amount, float time) {
    auto* a = Start(e, TweenAction::Kind::MoveBy, time);
    a->target = amount;
    return a;
}

TweenAction* Tween::RotateBy(Entity& e, Vec3 degrees, float time) {
    auto* a = Start(e, TweenAction::Kind::RotateBy, time);
    a->target = degrees;
    return a;
}

TweenAction* Tween::ScaleTo(Entity& e, Vec3 s, float time) {
    auto* a = Start(e, TweenAction::Kind::ScaleTo, time);
    a->target = s;
    return a;
}

TweenAction* Tween::ColorTo(Entity& e, Color c, float time) {
    Color unused;
    // Only a warning: the action is still added, runs its time and calls onComplete.
    if (!ReadTint(e, unused)) Log::Warning("Tween::ColorTo: '" + e.name + "' has no renderer to colour");
    auto* a = Start(e, TweenAction::Kind::ColorTo, time);
    a->color = c;
    return a;
}

void Tween::Cancel(Entity& e) {
    for (TweenAction* a : e.GetComponents<TweenAction>()) a->Cancel();
}

bool Tween::IsTweening(const Entity& e) {
    // A tween still waiting out its delay counts as running.
    for (TweenAction* a : e.GetComponents<TweenAction>())
        if (a->running()) return true;
    return false;
}

}  // namespace sr
