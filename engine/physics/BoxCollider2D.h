#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace sr {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};  // full width and height, before the entity's scale
    void Reflect(Fields& f) override;

protected:
    void BuildShapes(ShapeBuilder& b) const override;
    void Describe(ShapeKey& key) const override;
};

}  // namespace sr
