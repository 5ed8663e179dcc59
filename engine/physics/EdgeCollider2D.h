#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ShapePoints.h"

namespace sr {

// An open line of segments that collides on both sides.
class EdgeCollider2D : public Collider2D {
public:
    ShapePoints points{{-0.5f, 0}, {0.5f, 0}};
    void Reflect(Fields& f) override;
    void SetPoints(std::vector<Vec2> pts);

protected:
    void BuildShapes(ShapeBuilder& b) const override;
    void Describe(ShapeKey& key) const override;
};

}  // namespace sr
