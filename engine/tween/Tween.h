#pragma once
// The tween library: fire-and-forget moves, turns, scales and colour changes of an entity,
// with named easings and a completion call, on game time (time scale 0 freezes them).
//
//   Tween::MoveBy(prop, {0, 1.5f, 0}, 0.6f)->SetEase(Ease::EaseInOutQuad);
//   Tween::ColorTo(sky, skyColors[0], 0.1f);
//   Tween::RotateBy(bus, {0, 0, -angle}, 0.5f)->SetDelay(0.1f)->OnComplete([] { ... });
//
// The default curve is easeOutQuad.
//
// The start of an absolute tween is read when it begins moving (after its delay). Relative
// tweens add their change frame by frame, so they combine with anything else moving the
// entity. Tweens live on their entity: destroying it ends them without a completion call.
#include "engine/core/Math.h"

namespace sr {

class Entity;
class TweenAction;

class Tween {
public:
    static TweenAction* MoveTo(Entity& e, Vec3 worldPosition, float time);
    static TweenAction* MoveToLocal(Entity& e, Vec3 localPosition, float time);
    // Adds `amount` to the local position.
    static TweenAction* MoveBy(Entity& e, Vec3 amount, float time);
    // Adds `degrees` (Euler, per axis) to the local rotation.
    static TweenAction* RotateBy(Entity& e, Vec3 degrees, float time);
    static TweenAction* ScaleTo(Entity& e, Vec3 localScale, float time);
    // The colour of the entity's renderer (see Tint.h); a warning when it has none.
    static TweenAction* ColorTo(Entity& e, Color color, float time);

    // Stops every library tween on the entity where it stands, without completion calls.
    static void Cancel(Entity& e);
    static bool IsTweening(const Entity& e);
};

}  // namespace sr
