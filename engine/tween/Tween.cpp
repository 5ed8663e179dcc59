/*
 * Starts tweens by adding a TweenAction component to the entity for each call, and returns it so
 * that the caller can chain ease, delay and completion. Cancelling and querying walk those
 * components, so no separate list of tweens is kept.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/tween/Tint.h"
#include "engine/tween/TweenAction.h"

namespace sr {

namespace {
// `target` is the end (MoveTo*, ScaleTo) or the amount (MoveBy, RotateBy); unused by ColorTo.
TweenAction* Start(Entity& e, TweenAction::Kind kind, float time, Vec3 target = {}) {
    // A new action is added even if others are running, so earlier tweens are not replaced; call
    // Cancel first for that.
    auto* a = e.AddComponent<TweenAction>();
    a->kind = kind;
    a->Setup(time);
    a->target = target;
    return a;
}
}  // namespace

TweenAction* Tween::MoveTo(Entity& e, Vec3 p, float time) {
    return Start(e, TweenAction::Kind::MoveTo, time, p);
}

TweenAction* Tween::MoveToLocal(Entity& e, Vec3 p, float time) {
    return Start(e, TweenAction::Kind::MoveToLocal, time, p);
}

TweenAction* Tween::MoveBy(Entity& e, Vec3 amount, float time) {
    return Start(e, TweenAction::Kind::MoveBy, time, amount);
}

TweenAction* Tween::RotateBy(Entity& e, Vec3 degrees, float time) {
    return Start(e, TweenAction::Kind::RotateBy, time, degrees);
}

TweenAction* Tween::ScaleTo(Entity& e, Vec3 s, float time) {
    return Start(e, TweenAction::Kind::ScaleTo, time, s);
}

TweenAction* Tween::ColorTo(Entity& e, Color c, float time) {
    Color unused;
    // Only warns: the action is still created, so callers can chain on the result.
    if (!ReadTint(e, unused)) Log::Warning("Tween::ColorTo: '" + e.name + "' has no renderer to colour");
    auto* a = Start(e, TweenAction::Kind::ColorTo, time);
    a->color = c;
    return a;
}

void Tween::Cancel(Entity& e) {
    for (TweenAction* a : e.GetComponents<TweenAction>()) a->Cancel();
}

bool Tween::IsTweening(const Entity& e) {
    for (TweenAction* a : e.GetComponents<TweenAction>())
        if (a->running()) return true;
    return false;
}

}  // namespace sr
