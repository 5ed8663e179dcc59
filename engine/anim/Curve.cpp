/*
 * Builds easing curves from names or control points and evaluates them. Named and FromValue fill
 * in a Curve; Apply then maps linear progress to eased progress. For a Bézier, time is the x axis,
 * so Apply first finds the parameter where x equals the time and then reads y there.
 */
#include "engine/anim/Curve.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {
struct Preset {
    std::string_view name;
    float x1, y1, x2, y2;
};
// Control points chosen to match the usual polynomial eases closely.
constexpr Preset kPresets[] = {
    {"easeIn", 0.42f, 0.f, 1.f, 1.f},
    {"easeOut", 0.f, 0.f, 0.58f, 1.f},
    {"easeInOut", 0.42f, 0.f, 0.58f, 1.f},
    {"easeInSine", 0.12f, 0.f, 0.39f, 0.f},
    {"easeOutSine", 0.61f, 1.f, 0.88f, 1.f},
    {"easeInOutSine", 0.37f, 0.f, 0.63f, 1.f},
    {"easeInQuad", 0.11f, 0.f, 0.5f, 0.f},
    {"easeOutQuad", 0.5f, 1.f, 0.89f, 1.f},
    {"easeInOutQuad", 0.45f, 0.f, 0.55f, 1.f},
    {"easeInCubic", 0.32f, 0.f, 0.67f, 0.f},
    {"easeOutCubic", 0.33f, 1.f, 0.68f, 1.f},
    {"easeInOutCubic", 0.65f, 0.f, 0.35f, 1.f},
    {"easeInBack", 0.36f, 0.f, 0.66f, -0.56f},
    {"easeOutBack", 0.34f, 1.56f, 0.64f, 1.f},
    {"easeInOutBack", 0.68f, -0.6f, 0.32f, 1.6f},
};

// One coordinate of a cubic whose ends are fixed at 0 and 1, so the first term vanishes and the
// last is t cubed. Points 0.42 and 0.58 at t = 0.5 give 0.1575 + 0.2175 + 0.125 = 0.5.
float BezierAxis(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
// Derivative of BezierAxis with respect to t, used for the Newton step.
float BezierSlope(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}
}  // namespace

// Names are case-sensitive, and an unknown one leaves out untouched.
bool Curve::Named(std::string_view name, Curve& out) {
    if (name == "linear") { out = Linear(); return true; }
    if (name == "stepped") { out = Stepped(); return true; }
    for (const Preset& p : kPresets)
        if (p.name == name) { out = Bezier(p.x1, p.y1, p.x2, p.y2); return true; }
    return false;
}

bool Curve::FromValue(const Value& v, Curve& out, std::string* error) {
    if (v.IsString()) {
        if (Named(v.AsString(), out)) return true;
        if (error) *error = "unknown curve \"" + v.AsString() + "\"";
        return false;
    }
    if (v.IsArray() && v.Size() == 4) {
        float c[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!v[i].IsNumber()) {
                if (error) *error = "curve control points must be numbers";
                return false;
            }
            // y is not limited, so a curve may overshoot: "easeOutBack" reaches 1.085 at its
            // parameter 0.5.
            c[i] = float(v[i].AsDouble());
        }
        // The x of the control points must stay in 0..1 for time to run forwards.
        out = Bezier(std::clamp(c[0], 0.f, 1.f), c[1], std::clamp(c[2], 0.f, 1.f), c[3]);
        return true;
    }
    if (error) *error = "a curve is a name or [x1, y1, x2, y2]";
    return false;
}

float Curve::Apply(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    switch (kind) {
        case Kind::Linear: return t;
        case Kind::Stepped: return t >= 1.f ? 1.f : 0.f;
        case Kind::Bezier: break;
    }
    // Solve x(s) = t for s by Newton's method, falling back to bisection.
    float s = t;
    for (int i = 0; i < 6; ++i) {
        float x = BezierAxis(s, x1, x2) - t;
        if (std::fabs(x) < 1e-5f) return BezierAxis(s, y1, y2);
        float d = BezierSlope(s, x1, x2);
        // A nearly flat slope would throw the next guess far off, so bisection takes over.
        if (std::fabs(d) < 1e-6f) break;
        s = std::clamp(s - x / d, 0.f, 1.f);
    }
    // Halving works because x never decreases while both control x values are in 0..1.
    // Curve::Bezier does not enforce that; FromValue does.
    float lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 24; ++i) {
        float x = BezierAxis(s, x1, x2);
        if (std::fabs(x - t) < 1e-6f) break;
        (x < t ? lo : hi) = s;
        s = 0.5f * (lo + hi);
    }
    return BezierAxis(s, y1, y2);
}

}  // namespace sr
