#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace sr {

// An open line of segments that collides on both sides.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    void Reflect(Fields& f) override;
    void SetPoints(std::vector<Vec2> pts);

protected:
    void BuildShapes(ShapeBuilder& b) const override;
    void Describe(std::vector<float>& out) const override;
};

}  // namespace sr
