#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ShapePoints.h"

namespace sr {

// Any simple outline, convex or not, in either winding.
class PolygonCollider2D : public Collider2D {
public:
    ShapePoints points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    void Reflect(Fields& f) override;
    void SetPath(std::vector<Vec2> pts);

protected:
    void BuildShapes(ShapeBuilder& b) const override;
    void Describe(ShapeKey& key) const override;
};

}  // namespace sr
