#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace sr {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // before the entity's scale (the larger of x and y applies)
    void Reflect(Fields& f) override;

protected:
    void BuildShapes(ShapeBuilder& b) const override;
    void Describe(ShapeKey& key) const override;
};

}  // namespace sr
