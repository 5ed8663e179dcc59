/*
 * Supplies the entity's position, in world or local space, as the value that UITweener drives.
 */
#include "engine/tween/TweenPosition.h"

#include "engine/core/Entity.h"

namespace sr {

Vec3 TweenPosition::value() const { return worldSpace ? transform().position() : transform().localPosition(); }
void TweenPosition::value(Vec3 v) {
    if (worldSpace) transform().position(v);
    else transform().localPosition(v);
}

// At exactly 1 the goal is used as it is, without lerp rounding.
void TweenPosition::Apply(float t) { value(t == 1.f ? to : Vec3::Lerp(from, to, t)); }

TweenPosition* TweenPosition::Begin(Entity& e, float duration, Vec3 pos, bool worldSpace) {
    auto* tw = UITweener::Begin<TweenPosition>(e, duration);
    // Must be set before value() is read, so that from and pos are in the same space.
    tw->worldSpace = worldSpace;
    tw->from = tw->value();
    tw->to = pos;
    tw->JumpIfInstant();
    return tw;
}

void TweenPosition::Reflect(Fields& f) {
    UITweener::Reflect(f);
    f("from", from);
    f("to", to);
    f("worldSpace", worldSpace);
}

SR_COMPONENT(TweenPosition);

}  // namespace sr
