/*
 * Turns a list of points, shifted by the offset, into two-sided segments.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    points.Visit(f, "points");
}

// Refresh rebuilds only while attached; on a detached collider the new points wait for the next
// Attach.
void EdgeCollider2D::SetPoints(std::vector<Vec2> pts) {
    points = std::move(pts);
    Refresh();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& b) const {
    std::vector<Vec2> p;
    for (Vec2 v : points) p.push_back(v + offset);
    b.Edges(p);
}

void EdgeCollider2D::Describe(ShapeKey& key) const {
    key.stamp = points.stamp();
}

}  // namespace sr
