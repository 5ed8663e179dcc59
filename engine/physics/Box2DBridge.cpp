/*
 * Converts between entity transforms and Box2D, and turns collider outlines into fixtures.
 * Affine2::Between yields the map from a collider's local space to its host body, and ShapeBuilder
 * sends each outline point through that map. Bodies carry no scale, so the entity's scale has to
 * end up in the points themselves. Points or sizes within b2_linearSlop are merged or dropped
 * first, and what remains goes through Add, which appends the new fixture to the caller's list.
 * Pose2::Of and WritePose read and write the planar pose.
 */
#include "engine/physics/Box2DBridge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace sr {

// The columns (a, b) and (c, d) are the mapped x and y axes, so rotation does not affect their
// lengths. A circle cannot become an ellipse, so the longer one wins: scale (2, 3) gives 3.
float Affine2::radiusScale() const {
    return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
}

Affine2 Affine2::Between(const Transform& from, const Transform* to) {
    const Mat4& m = from.localToWorldMatrix();
    Affine2 w{m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
    if (!to) return w;
    // Body frames are rigid: position and rotation only, never scale.
    Pose2 p = Pose2::Of(*to);
    // The body's rotation is undone after its position is subtracted. With the body at (5, 0)
    // turned 90 degrees, a collider origin at world (5, 2) lands at (2, 0).
    float r = -p.angle * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Affine2 out;
    out.a = cs * w.a - sn * w.b;
    out.b = sn * w.a + cs * w.b;
    out.c = cs * w.c - sn * w.d;
    out.d = sn * w.c + cs * w.d;
    float x = w.tx - p.position.x, y = w.ty - p.position.y;
    out.tx = cs * x - sn * y;
    out.ty = sn * x + cs * y;
    return out;
}

static bool Planar(const Quat& q) { return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f; }

Pose2 Pose2::Of(const Transform& t) {
    Pose2 p;
    bool root = !t.parent();
    p.position = (root ? t.localPosition() : t.position()).xy();
    Quat q = root ? t.localRotation() : t.rotation();
    // A quaternion and its negative are the same rotation but can read as 90 and -270 here, so
    // angles need a wrapped comparison, as in Near.
    p.angle = Planar(q) ? 2.f * std::atan2(q.z, q.w) * kRad2Deg : q.EulerAngles().z;
    return p;
}

bool Pose2::Near(const Pose2& o) const {
    return std::fabs(position.x - o.position.x) < 1e-4f && std::fabs(position.y - o.position.y) < 1e-4f &&
           std::fabs(DeltaAngle(angle, o.angle)) < 1e-3f;
}

void WritePose(Transform& t, Vec2 position, float angleDegrees) {
    bool root = !t.parent();  // local is world: no matrices needed
    Quat q = root ? t.localRotation() : t.rotation();
    Quat r;
    if (Planar(q)) {
        float h = angleDegrees * kDeg2Rad * 0.5f;
        r = Quat(0, 0, std::sin(h), std::cos(h));
    } else {
        // A tilted transform keeps its x and y angles; only z is replaced.
        Vec3 e = q.EulerAngles();
        r = Quat::Euler({e.x, e.y, angleDegrees});
    }
    if (root) {
        t.localRotation(r);
        t.localPosition({position.x, position.y, t.localPosition().z});
    } else {
        t.rotation(r);
        t.position({position.x, position.y, t.position().z});
    }
}

void ShapeBuilder::Add(const b2Shape& shape) {
    // CreateFixture clones the shape, so callers can pass one from their stack. The user data is
    // what ColliderOf reads back.
    b2FixtureDef def = m_def;
    def.shape = &shape;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&m_owner);
    m_out.push_back(m_body.CreateFixture(&def));
}

void ShapeBuilder::Circle(Vec2 centre, float radius) {
    b2CircleShape s;
    s.m_p = ToB2(m_map(centre));
    s.m_radius = std::fabs(radius) * m_map.radiusScale();
    if (s.m_radius < b2_linearSlop) return;
    Add(s);
}

static float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

void ShapeBuilder::Convex(std::span<const b2Vec2> pts) {
    float area = 0;
    // Sums twice the area as a fan around the first point; fewer than three points give 0 and are
    // dropped too.
    for (size_t i = 1; i + 1 < pts.size(); ++i) area += Cross(pts[0], pts[i], pts[i + 1]);
    if (std::fabs(area) * 0.5f < 1e-5f) return;  // degenerate: Box2D would refuse it
    b2PolygonShape s;
    s.Set(pts.data(), int32(pts.size()));
    Add(s);
}

void ShapeBuilder::Polygon(std::span<const Vec2> points) {
    std::vector<b2Vec2> p;
    for (Vec2 v : points) {
        b2Vec2 q = ToB2(m_map(v));
        if (p.empty() || b2DistanceSquared(p.back(), q) > b2_linearSlop * b2_linearSlop) p.push_back(q);
    }
    while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) <= b2_linearSlop * b2_linearSlop) p.pop_back();
    if (p.size() < 3) return;
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) area += Cross({0, 0}, p[i], p[(i + 1) % p.size()]);
    // Negative area means clockwise, which a mirroring scale can cause. The convexity and ear
    // tests below need counter-clockwise order, where a left turn makes Cross positive.
    if (area < 0) std::reverse(p.begin(), p.end());
    size_t n = p.size();
    bool convex = true;
    for (size_t i = 0; i < n && convex; ++i) convex = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) >= -1e-6f;
    if (convex && n <= b2_maxPolygonVertices) {
        Convex(p);
        return;
    }
    // Ear clipping: a concave or long outline becomes triangles of one collider.
    std::vector<b2Vec2> ring = p;
    size_t guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m; ++i) {
            b2Vec2 a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            // A reflex or flat corner cannot be an ear.
            if (Cross(a, b, c) <= 1e-7f) continue;
            bool inside = false;
            for (size_t j = 0; j < m && !inside; ++j) {
                if (j == i || j == (i + 1) % m || j == (i + m - 1) % m) continue;
                b2Vec2 q = ring[j];
                inside = Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
            }
            if (inside) continue;
            b2Vec2 tri[3] = {a, b, c};
            Convex(tri);
            // The indices are stale after the erase, so the scan restarts. Each clip removes one
            // corner: an L of 6 points gives 3 ears plus the last triangle.
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was cut
    }
    if (ring.size() == 3) Convex(ring);
}

void ShapeBuilder::Edges(std::span<const Vec2> points) {
    // Written as i + 1 because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        b2Vec2 a = ToB2(m_map(points[i])), b = ToB2(m_map(points[i + 1]));
        if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) continue;
        b2EdgeShape s;
        s.SetTwoSided(a, b);
        Add(s);
    }
}

void ShapeBuilder::Chain(std::span<const Vec2> points, bool loop) {
    std::vector<b2Vec2> p;
    for (Vec2 v : points) {
        b2Vec2 q = ToB2(m_map(v));
        if (p.empty() || b2DistanceSquared(p.back(), q) > b2_linearSlop * b2_linearSlop) p.push_back(q);
    }
    // A mirrored entity would turn the solid side over; keep it where the points say.
    if (m_map.det() < 0) std::reverse(p.begin(), p.end());
    b2ChainShape s;
    if (loop) {
        while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) <= b2_linearSlop * b2_linearSlop) p.pop_back();
        if (p.size() < 3) return;
        s.CreateLoop(p.data(), int32(p.size()));
    } else {
        if (p.size() < 2) return;
        // The ghost points continue the end segments straight on, so the ends do not act as
        // corners: a chain starting (0, 0), (-1, 0) gets prev (1, 0).
        b2Vec2 prev = p[0] + (p[0] - p[1]), next = p.back() + (p.back() - p[p.size() - 2]);
        s.CreateChain(p.data(), int32(p.size()), prev, next);
    }
    Add(s);
}

}  // namespace sr
