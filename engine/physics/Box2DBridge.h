#pragma once
// Private to engine/physics/*.cpp: Box2D conversions and the shape builder colliders use to
// turn their outline into fixtures on whichever body hosts them.
#include <box2d/box2d.h>

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace sr {

class Collider2D;
class Transform;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float det() const { return a * d - b * c; }
    float radiusScale() const;
    // The map from `from`'s local space to `to`'s local space (to may be null: world).
    static Affine2 Between(const Transform& from, const Transform* to);
};

// The 2D pose of a transform: world x, y and the rotation about z in degrees.
struct Pose2 {
    Vec2 position;
    float angle = 0;
    static Pose2 Of(const Transform& t);
    bool Near(const Pose2& o) const;
};
void WritePose(Transform& t, Vec2 position, float angleDegrees);

class ShapeBuilder {
public:
    ShapeBuilder(b2Body& body, const Affine2& toBody, const b2FixtureDef& def, Collider2D& owner,
                 std::vector<b2Fixture*>& out)
        : m_body(body), m_map(toBody), m_def(def), m_owner(owner), m_out(out) {}
    void Circle(Vec2 centre, float radius);
    // Any simple polygon: convex ones up to 8 points stay whole, others are cut into triangles.
    void Polygon(std::span<const Vec2> points);
    void Edges(std::span<const Vec2> points);  // two-sided segments
    // One-sided (Box2D 2.4): solid to the right of the direction of travel.
    void Chain(std::span<const Vec2> points, bool loop);

private:
    void Add(const b2Shape& shape);
    void Convex(std::span<const b2Vec2> pts);
    b2Body& m_body;
    Affine2 m_map;
    b2FixtureDef m_def;
    Collider2D& m_owner;
    std::vector<b2Fixture*>& m_out;
};

inline Collider2D* ColliderOf(const b2Fixture* f) {
    // GetUserData is not const in Box2D 2.4.1.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace sr
