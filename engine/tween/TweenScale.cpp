/*
 * Supplies the local scale as the value that UITweener drives.
 */
#include "engine/tween/TweenScale.h"

#include "engine/core/Entity.h"

namespace sr {

Vec3 TweenScale::value() const { return transform().localScale(); }
void TweenScale::value(Vec3 v) { transform().localScale(v); }

void TweenScale::Apply(float t) { value(t == 1.f ? to : Vec3::Lerp(from, to, t)); }

TweenScale* TweenScale::Begin(Entity& e, float duration, Vec3 scale) {
    auto* tw = UITweener::Begin<TweenScale>(e, duration);
    // The current scale becomes the start, so a Begin during a running tween continues from where
    // it stands.
    tw->from = tw->value();
    tw->to = scale;
    tw->JumpIfInstant();
    return tw;
}

void TweenScale::Reflect(Fields& f) {
    UITweener::Reflect(f);
    f("from", from);
    f("to", to);
}

SR_COMPONENT(TweenScale);

}  // namespace sr
