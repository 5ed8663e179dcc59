/*
 * Holds the settings of a floating box and works out where its centre lies in the world.
 */
#include "game/events/water/FloatingObject.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"

namespace sr {

SR_COMPONENT(FloatingObject);

void FloatingObject::Reflect(Fields& f) {
    f("_Center", _Center);
    f("_Size", _Size);
    f("_Density", _Density);
    f("_SinikDepth", _SinikDepth);
    f("_FixRotation", _FixRotation);
    f.state("m_Pos", m_Pos);
}

Vec3 FloatingObject::WorldCenter() {
    // m_Pos goes stale once the entity moves, so call this for a current position.
    m_Pos = transform().TransformPoint({_Center.x, _Center.y, 0});
    return m_Pos;
}

}  // namespace sr
