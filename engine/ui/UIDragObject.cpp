/*
 * Turns a finger's movement in pixels into a movement of the target in its parent's space, at the
 * target's current depth from the camera of the current touch.
 */
#include "engine/ui/UIDragObject.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEvents.h"

namespace sr {

void UIDragObject::OnDrag(Vec2 delta) {
    Camera* cam = UIEvents::currentCamera();
    Entity* t = target ? target.get() : &entity();
    if (!cam || !t) return;
    if (UITouch* touch = UIEvents::currentTouch()) touch->clickNotification = ClickNotification::BasedOnDelta;
    Transform& tr = t->transform();
    float dist = Vec3::Dot(tr.position() - cam->transform().position(), cam->transform().forward());
    // Both points lie at the same depth, so their difference leaves just the world movement that
    // matches the pixel delta there.
    Vec3 a = cam->ScreenToWorldPoint({0, 0, dist});
    Vec3 b = cam->ScreenToWorldPoint({delta.x, delta.y, dist});
    Vec3 world = b - a;
    Mat4 toParent = tr.parent() ? tr.parent()->worldToLocalMatrix() : Mat4::Identity();
    Vec3 local = Vec3::Scale(toParent.MultiplyVector(world), dragMovement);
    tr.localPosition(tr.localPosition() + local);
}

void UIDragObject::Reflect(Fields& f) {
    f("target", target);
    f("dragMovement", dragMovement);
}

SR_COMPONENT(UIDragObject);

}  // namespace sr
