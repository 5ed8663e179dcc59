#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ShapePoints.h"

namespace sr {

// A one-sided line (Box2D 2.4 chains): solid to the right of the direction the points run,
// so ground is listed right to left. Bodies pass through from the other side.
class ChainCollider2D : public Collider2D {
public:
    ShapePoints points;
    bool loop = false;
    void Reflect(Fields& f) override;
    void SetPoints(std::vector<Vec2> pts);

protected:
    void BuildShapes(ShapeBuilder& b) const override;
    void Describe(ShapeKey& key) const override;
};

}  // namespace sr
