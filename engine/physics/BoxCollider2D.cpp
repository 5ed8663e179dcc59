/*
 * Gives a box collider its outline, four corners around the offset, as one polygon.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(BoxCollider2D);

void BoxCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("size", size);
}

void BoxCollider2D::BuildShapes(ShapeBuilder& b) const {
    // Half extents: size (2, 1) at offset (0, 0) gives corners from (-1, -0.5) to (1, 0.5).
    Vec2 h = size * 0.5f;
    Vec2 pts[4] = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                   offset + Vec2{-h.x, h.y}};
    b.Polygon(pts);
}

void BoxCollider2D::Describe(ShapeKey& key) const {
    key.Add(size.x);
    key.Add(size.y);
}

}  // namespace sr
