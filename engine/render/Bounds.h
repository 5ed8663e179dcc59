#pragma once
// Axis-aligned box in world units: what a renderer covers, for culling and visibility.
#include <algorithm>

#include "engine/core/Math.h"

namespace sr {

struct Bounds {
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return empty() ? Vec3{} : max - min; }
    void Encapsulate(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void Encapsulate(const Bounds& b) {
        if (!b.empty()) { Encapsulate(b.min); Encapsulate(b.max); }
    }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

// The world box of points given in a local space. Each point is mapped, or, when the map has
// no rotation or shear (most sprites), only the corners of their local box: the same box either
// way, as each world coordinate then grows with one local one.
class MappedBounds {
public:
    explicit MappedBounds(const Mat4& m)
        : m_m(m), m_aligned(m.m[1] == 0 && m.m[2] == 0 && m.m[4] == 0 && m.m[6] == 0 && m.m[8] == 0 && m.m[9] == 0) {}
    void Add(Vec3 p) { m_box.Encapsulate(m_aligned ? p : m_m.MultiplyPoint3x4(p)); }
    // True when adding the corners of the points' local box gives the same as adding them all.
    bool aligned() const { return m_aligned; }
    Bounds Result() const {
        if (!m_aligned || m_box.empty()) return m_box;
        Bounds out;
        out.Encapsulate(m_m.MultiplyPoint3x4(m_box.min));
        out.Encapsulate(m_m.MultiplyPoint3x4(m_box.max));
        return out;
    }

private:
    const Mat4& m_m;
    bool m_aligned;
    Bounds m_box;
};

// A ray through a screen point or any line of sight; direction is normalised.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sr
