#pragma once
// The shape of the motion between two keys: linear, stepped (hold, then jump) or a cubic
// Bézier from (0,0) to (1,1) through two control points. Named eases ("easeInOut",
// "easeOutBack", ...) are Bézier presets, so animators and skeletons share one mechanism.
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace sr {

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    static Curve Linear() { return {}; }
    static Curve Stepped() { return {Kind::Stepped}; }
    static Curve Bezier(float x1, float y1, float x2, float y2) { return {Kind::Bezier, x1, y1, x2, y2}; }
    // A preset by name; false for an unknown name.
    static bool Named(std::string_view name, Curve& out);
    // From data: a preset name, "linear", "stepped", or [x1, y1, x2, y2].
    static bool FromValue(const Value& v, Curve& out, std::string* error);

    // Progress 0..1 between two keys -> eased progress (may overshoot for "Back" eases).
    float Apply(float t) const;
};

}  // namespace sr
