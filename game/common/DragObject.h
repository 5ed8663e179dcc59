#pragma once
// DragObject: a finger drags the entity in the plane that faces the UI camera through the point
// where the finger first touched it. Only the finger that pressed drags; the first drag event
// moves nothing, so the entity never jumps to the finger. `_DragScale` scales the movement
// along the entity's own x and y axes (0 locks an axis). Reacts to the press and drag events
// the UI toolkit sends to the entity's collider.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEventHandler.h"

namespace sr {

class Camera;

class DragObject : public Component, public UIEventHandler {
public:
    struct Plane {
        Vec3 normal{0, 0, -1};
        Vec3 point;
    };

    Vec2 _DragScale{1, 1};
    Vec3 _CurrentPos;

    Plane m_Plane;
    bool m_Started = false;
    bool m_Pressed = false;
    Vec3 m_LastPos;
    int32_t m_TouchID = -1;

    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;
    void Reflect(Fields& f) override;

protected:
    // Steps shared with the range drag: the world offset this drag event moves by, scaled
    // along the entity's axes; false when the event is not ours or misses the plane.
    bool DragOffset(Vec3& offset, bool updateCurrent);
    static Camera* UICamera();
};

}  // namespace sr
