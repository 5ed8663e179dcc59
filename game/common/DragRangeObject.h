#pragma once
// DragRangeObject: a drag clamped to a range sized from the screen, so a picture wider or
// taller than the screen can be dragged to show its hidden parts and no further. The range is
// worked out when enabled from the main (orthographic) camera.
#include <cstdint>

#include "engine/core/Fields.h"
#include "game/common/DragObject.h"

namespace sr {

class DragRangeObject : public DragObject {
public:
    enum class Side : int32_t { Center = 0, Left = 1, Right = 2 };

    Side _Side = Side::Center;
    Vec2 _MoveRange;     // world size of the picture
    Vec2 _FixCenter;     // offset of the range's centre from the entity, for editing
    Vec3 _CenterPos;     // the range's centre in world space

    Vec2 m_XMoveRange, m_YMoveRange;  // allowed (min, max)
    Vec3 m_Pos;
    Vec3 m_RePos;

    void Init();
    void RePos();

    void OnEnable() override;
    void OnDrag(Vec2 delta) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr

SR_ENUM_NAMES(sr::DragRangeObject::Side, {0, "Center"}, {1, "Left"}, {2, "Right"});
