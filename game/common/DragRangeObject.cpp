/*
 * Limits the inherited drag to a range that Init computes from the main camera's view and the
 * picture's size. OnDrag takes its offset from DragOffset and clamps the resulting position.
 */
#include "game/common/DragRangeObject.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace sr {

SR_COMPONENT(DragRangeObject);

void DragRangeObject::Reflect(Fields& f) {
    DragObject::Reflect(f);
    f("_Side", _Side);
    f("_MoveRange", _MoveRange);
    f("_FixCenter", _FixCenter);
    f("_CenterPos", _CenterPos);
    f.state("m_XMoveRange", m_XMoveRange);
    f.state("m_YMoveRange", m_YMoveRange);
    f.state("m_Pos", m_Pos);
    f.state("m_RePos", m_RePos);
}

void DragRangeObject::OnEnable() {
    DragObject::OnEnable();
    Init();
}

void DragRangeObject::Init() {
    Camera* cam = Camera::main();
    if (cam && !cam->orthographic) Log::Warning("Main camera is not orthographic camera!");
    const float s = cam ? cam->orthographicSize : 0, r = cam ? cam->aspect() : 0;
    // orthographicSize is half the view's height: size 5 at 4:3 shows 13.33 by 10 units.
    const float width = 2 * s * r, height = 2 * s;
    Transform& t = transform();
    if (_MoveRange.x < width) {
        m_XMoveRange = {_CenterPos.x, _CenterPos.x};
    } else {
        // The overhang on each side: a picture 20 wide in a 13.33 view may move 3.33 either way.
        // Moving it left by that much from the centre brings its right edge to the screen's edge.
        const float e = (_MoveRange.x - width) / 2;
        if (_Side == Side::Right) t.position(t.position() + Vec3{-e, 0, 0});
        if (_Side == Side::Left) t.position(t.position() + Vec3{e, 0, 0});
        m_XMoveRange = {_CenterPos.x - e, _CenterPos.x + e};
    }
    if (height > _MoveRange.y) {
        m_YMoveRange = {_CenterPos.y, _CenterPos.y};
    } else {
        const float f = (_MoveRange.y - height) / 2;
        m_YMoveRange = {_CenterPos.y - f, _CenterPos.y + f};
    }
    m_Pos = t.position();
    m_RePos = t.localPosition();
}

// The place is kept relative to the parent, as the last Init left it, side shift included.
void DragRangeObject::RePos() { transform().localPosition(m_RePos); }

void DragRangeObject::OnDrag(Vec2 /*delta*/) {
    Vec3 offset;
    if (!DragOffset(offset, false)) return;
    Vec3 p = transform().position() + offset;
    // DragOffset has already moved its anchor to the finger, so a finger turning back after
    // overshooting moves the picture at once.
    p.x = std::clamp(p.x, m_XMoveRange.x, m_XMoveRange.y);
    p.y = std::clamp(p.y, m_YMoveRange.x, m_YMoveRange.y);
    m_Pos = p;
    transform().position(p);
}

}  // namespace sr
