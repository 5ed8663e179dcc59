/*
 * Turns a list of points, shifted by the offset, into a one-sided chain, open or looped.
 */
#include "engine/physics/ChainCollider2D.h"

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(ChainCollider2D);

void ChainCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    points.Visit(f, "points");
    f("loop", loop);
}

void ChainCollider2D::SetPoints(std::vector<Vec2> pts) {
    points = std::move(pts);
    Refresh();
}

void ChainCollider2D::BuildShapes(ShapeBuilder& b) const {
    std::vector<Vec2> p;
    for (Vec2 v : points) p.push_back(v + offset);
    b.Chain(p, loop);
}

// The offset needs no entry here: Collider2D::Key has added it before it calls Describe.
void ChainCollider2D::Describe(ShapeKey& key) const {
    key.Add(loop ? 1.f : 0.f);
    key.stamp = points.stamp();
}

}  // namespace sr
