/*
 * Hands its outline points, shifted by the collider's offset, to the shape builder as one polygon.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(PolygonCollider2D);

void PolygonCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    points.Visit(f, "points");
}

void PolygonCollider2D::SetPath(std::vector<Vec2> pts) {
    points = std::move(pts);
    Refresh();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& b) const {
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (Vec2 v : points) p.push_back(v + offset);
    b.Polygon(p);
}

// The stamp stands for the whole outline, so the key needs no copy of the points.
void PolygonCollider2D::Describe(ShapeKey& key) const {
    key.stamp = points.stamp();
}

}  // namespace sr
