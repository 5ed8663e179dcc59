/*
 * Supplies a circle at the offset as the collider's outline, and its radius as the shape's own
 * part of the key.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(CircleCollider2D);

void CircleCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("radius", radius);
}

void CircleCollider2D::BuildShapes(ShapeBuilder& b) const { b.Circle(offset, radius); }

void CircleCollider2D::Describe(ShapeKey& key) const { key.Add(radius); }

}  // namespace sr
