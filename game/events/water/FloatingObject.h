#pragma once
// FloatingObject: the floating box of a body, on an entity whose collider (a trigger as a rule)
// belongs to that body. Water pushes the body up by how deep the box lies below its surface.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class FloatingObject : public Component {
public:
    Vec2 _Center{};          // local centre of the box
    Vec2 _Size{1, 1};
    float _Density = 1;      // lower floats higher
    float _SinikDepth = 0;   // how deep the box sinks before it floats
    bool _FixRotation = false;  // a righting torque while afloat

    Vec3 m_Pos{};            // `_Center` in the world, as last asked

    Vec3 WorldCenter();
    void Reflect(Fields& f) override;
};

}  // namespace sr
