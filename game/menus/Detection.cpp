/*
 * Moves an entity to a fixed local x picked by its kind.
 */
#include "game/menus/Detection.h"

#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(Detection);

void Detection::Reflect(Fields& f) { f.state("m_DeviceType", m_DeviceType); }

void Detection::DetectionDeviceModel(Entity&, DeviceType) {}

void Detection::DetectionDeviceModel(const std::function<void()>&) {}

void Detection::Adapter(Entity& go, DeviceType type) {
    float x = 0;
    switch (type) {
        case DeviceType::Home: x = 50.f; break;
        case DeviceType::Ad: x = -170.f; break;
        case DeviceType::AdClose: x = -432.3f; break;
        case DeviceType::Rate: x = -3.5f; break;
        // None and unlisted values leave before the transform is touched, so the initial x of 0 is
        // not applied.
        default: return;
    }
    // A Home button at (10, 4, 1) ends at (50, 4, 1).
    Vec3 p = go.transform().localPosition();
    p.x = x;
    go.transform().localPosition(p);
}

}  // namespace sr
