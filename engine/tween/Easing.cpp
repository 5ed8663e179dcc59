/*
 * Maps a clamped linear progress through the chosen curve, and converts between curves and their
 * names with the table declared beside the enum. The functions keep no state.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <span>

#include "engine/core/Math.h"

namespace sr {

namespace {
// The pieces meet at height 1 because n equals d * d. At t = 2 / d, for example, the second piece
// is 0.5 / d from its centre and gives 0.25 + 0.75.
float OutBounce(float t) {
    // Three shrinking hops after the first fall: a ball settling on the floor.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseOutQuad: return t * (2 - t);
        case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::EaseInCubic: return t * t * t;
        case Ease::EaseOutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case Ease::EaseInOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::EaseOutBack: {
            // s sets how far the curve overshoots: at t = 0.5, u is -0.5 and the result is about
            // 1.088.
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::EaseInSine: return 1 - std::cos(t * kPi / 2);
        case Ease::EaseOutSine: return std::sin(t * kPi / 2);
        case Ease::EaseInOutSine: return 0.5f * (1 - std::cos(t * kPi));
        case Ease::EaseInBounce: return 1 - OutBounce(1 - t);
        case Ease::EaseOutBounce: return OutBounce(t);
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return t;
}

bool EaseFromName(std::string_view name, Ease& out) {
    // The match is exact, including case.
    for (const EnumItem& item : EnumNames<Ease>::items)
        if (item.name == name) {
            out = Ease(item.value);
            return true;
        }
    return false;
}

std::string_view EaseName(Ease ease) {
    return EnumName(std::span<const EnumItem>(EnumNames<Ease>::items), int32_t(ease));
}

}  // namespace sr
