/*
 * Supplies the local Euler angles as the value that UITweener drives.
 */
#include "engine/tween/TweenRotation.h"

#include "engine/core/Entity.h"

namespace sr {

Vec3 TweenRotation::value() const { return transform().localEulerAngles(); }
void TweenRotation::value(Vec3 v) { transform().localEulerAngles(v); }

// Each axis is interpolated as a plain number, not along the shortest turn: 350 to 10 goes back
// through 180.
void TweenRotation::Apply(float t) { value(t == 1.f ? to : Vec3::Lerp(from, to, t)); }

TweenRotation* TweenRotation::Begin(Entity& e, float duration, Vec3 eulerDegrees) {
    auto* tw = UITweener::Begin<TweenRotation>(e, duration);
    tw->from = tw->value();
    tw->to = eulerDegrees;
    tw->JumpIfInstant();
    return tw;
}

void TweenRotation::Reflect(Fields& f) {
    UITweener::Reflect(f);
    f("from", from);
    f("to", to);
}

SR_COMPONENT(TweenRotation);

}  // namespace sr
