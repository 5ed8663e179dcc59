/*
 * Supplies the alpha channel as the value that UITweener drives, going through ReadTint and
 * WriteTint. Without a renderer it reads as 1 and writes do nothing.
 */
#include "engine/tween/TweenAlpha.h"

#include "engine/core/Entity.h"
#include "engine/tween/Tint.h"

namespace sr {

float TweenAlpha::value() const {
    Color c;
    return ReadTint(entity(), c) ? c.a : 1.f;
}

void TweenAlpha::value(float v) {
    Color c;
    // The whole colour is read first so that red, green and blue are kept.
    if (!ReadTint(entity(), c)) return;
    c.a = v;
    WriteTint(entity(), c);
}

void TweenAlpha::Apply(float t) { value(t == 1.f ? to : Lerp(from, to, t)); }

TweenAlpha* TweenAlpha::Begin(Entity& e, float duration, float alpha) {
    auto* tw = UITweener::Begin<TweenAlpha>(e, duration);
    tw->from = tw->value();
    tw->to = alpha;
    // Needs from and to already set.
    tw->JumpIfInstant();
    return tw;
}

void TweenAlpha::Reflect(Fields& f) {
    UITweener::Reflect(f);
    f("from", from);
    f("to", to);
}

SR_COMPONENT(TweenAlpha);

}  // namespace sr
