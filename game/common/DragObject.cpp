/*
 * Moves an entity by the distance a finger travels on a plane fixed at press time. OnPress records
 * the finger and the plane, and each drag event passes through DragOffset, which turns the touch
 * into a world offset that OnDrag adds to the position.
 */
#include "game/common/DragObject.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEvents.h"

namespace sr {

SR_COMPONENT(DragObject);

void DragObject::Reflect(Fields& f) {
    f("_DragScale", _DragScale);
    f("_CurrentPos", _CurrentPos);
    f.state("m_Started", m_Started);
    f.state("m_Pressed", m_Pressed);
    f.state("m_LastPos", m_LastPos);
    f.state("m_TouchID", m_TouchID);
}

Camera* DragObject::UICamera() {
    if (Camera* c = UIEvents::currentCamera()) return c;
    return Camera::main();
}

void DragObject::OnEnable() {}

// If the entity is enabled again with the finger still down, the next drag event only sets a new
// anchor instead of jumping by what was missed.
void DragObject::OnDisable() { m_Started = false; }

void DragObject::OnPress(bool isDown) {
    if (isDown) {
        // A second finger cannot take over while the first one holds the entity.
        if (m_Pressed) return;
        m_TouchID = UIEvents::currentTouchID();
        m_Started = false;
        m_Pressed = true;
        Camera* cam = UICamera();
        m_Plane.normal = cam ? cam->transform().rotation() * Vec3{0, 0, -1} : Vec3{0, 0, -1};
        m_Plane.point = UIEvents::lastHit();
    } else if (m_Pressed && UIEvents::currentTouchID() == m_TouchID) {
        m_Pressed = false;
    }
}

bool DragObject::DragOffset(Vec3& offset, bool updateCurrent) {
    if (!m_Pressed || UIEvents::currentTouchID() != m_TouchID || !isActiveAndEnabled()) return false;
    UITouch* touch = UIEvents::currentTouch();
    Camera* cam = UICamera();
    if (!touch || !cam) return false;
    touch->clickNotification = ClickNotification::BasedOnDelta;
    const Ray ray = cam->ScreenPointToRay(touch->position);
    const float denom = Vec3::Dot(m_Plane.normal, ray.direction);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    const float dist = Vec3::Dot(m_Plane.normal, m_Plane.point - ray.origin) / denom;
    // The plane lies behind the ray's origin.
    if (dist < 0) return false;
    const Vec3 point = ray.GetPoint(dist);
    if (updateCurrent) _CurrentPos = point;
    offset = point - m_LastPos;
    m_LastPos = point;
    // Until now m_LastPos was left from an earlier drag or never set, so the first difference
    // means nothing.
    if (!m_Started) {
        m_Started = true;
        offset = {};
    }
    if (offset.x != 0 || offset.y != 0) {
        const Quat rot = transform().rotation();
        // Scaling happens in the entity's own axes. With scale (1, 0) and a quarter turn
        // anticlockwise, offset (3, 4) becomes local (4, -3), then (4, 0), and returns as (0, 4).
        Vec3 local = rot.Inverse() * offset;
        local = {local.x * _DragScale.x, local.y * _DragScale.y, 0};
        offset = rot * local;
    }
    return true;
}

void DragObject::OnDrag(Vec2 /*delta*/) {
    Vec3 offset;
    if (!DragOffset(offset, true)) return;
    transform().position(transform().position() + offset);
}

}  // namespace sr
