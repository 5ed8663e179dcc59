#pragma once
// UIDragObject: the finger drags `target` (its own entity when empty) in the plane it lies
// in, as seen by the camera that delivered the touch. dragMovement scales each axis of the
// movement in the target's parent space (0 locks an axis). A drag never also clicks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEventHandler.h"

namespace sr {

class UIDragObject : public Component, public UIEventHandler {
public:
    Ref<Entity> target;
    Vec3 dragMovement{1, 1, 0};

    void OnDrag(Vec2 delta) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
