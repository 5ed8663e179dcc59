#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; easeOutBack
// overshoots on the way). Named as the tween library's callers write them.
#include <cstdint>
#include <string_view>

#include "engine/core/Fields.h"

namespace sr {

enum class Ease : int32_t {
    Linear = 0,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseOutBack,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInBounce, EaseOutBounce,
};

float Evaluate(Ease ease, float t);
// "easeInOutQuad" -> Ease::EaseInOutQuad; false (and `out` untouched) for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace sr

SR_ENUM_NAMES(sr::Ease, {0, "linear"}, {1, "easeInQuad"}, {2, "easeOutQuad"}, {3, "easeInOutQuad"},
              {4, "easeInCubic"}, {5, "easeOutCubic"}, {6, "easeInOutCubic"}, {7, "easeOutBack"},
              {8, "easeInSine"}, {9, "easeOutSine"}, {10, "easeInOutSine"}, {11, "easeInBounce"},
              {12, "easeOutBounce"});
