/*
 * Shifts an entity sideways when the camera's aspect differs from the design's. Apply runs each
 * frame but acts only when the aspect has changed.
 */
#include "game/common/EdgeDistance.h"

#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "game/common/DragRangeObject.h"

namespace sr {

SR_COMPONENT(EdgeDistance);

void EdgeDistance::Reflect(Fields& f) {
    f("_Side", _Side);
    f("_DesignAspect", _DesignAspect);
    f.state("m_Shift", m_Shift);
}

void EdgeDistance::Start() { Apply(); }

void EdgeDistance::LateUpdate() { Apply(); }

void EdgeDistance::Apply() {
    Camera* cam = Camera::main();
    if (!cam || !cam->orthographic) return;
    const float aspect = cam->aspect();
    if (aspect == m_Aspect) return;
    m_Aspect = aspect;
    const float extra = cam->orthographicSize * (aspect - _DesignAspect);  // half-width beyond the design's
    const float shift = _Side == Side::Left ? -extra : extra;
    // Only the change is added, which keeps movement from elsewhere. At size 5, going from 4:3 to
    // 16:9 moves it 2.22 units.
    const float dx = shift - m_Shift;
    m_Shift = shift;
    Transform& t = transform();
    t.position(t.position() + Vec3{dx, 0, 0});
    if (auto* range = GetComponent<DragRangeObject>()) {
        // The centre must move before Init, which builds the limits from it.
        range->_CenterPos.x += dx;
        range->Init();
    }
}

}  // namespace sr
