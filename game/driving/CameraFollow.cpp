/*
 * Moves the camera towards its target after each frame's updates, shifted by an offset and kept
 * inside optional bounds. Awake settles once whether bounds apply and fits them to the screen
 * shape; LateUpdate relies on both results. Clearing _isFollow leaves the camera free for others
 * to move.
 */
#include "game/driving/CameraFollow.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEventCamera.h"

namespace sr {

SR_COMPONENT(CameraFollow);

void CameraFollow::Reflect(Fields& f) {
    f("_DefaultResolution", _DefaultResolution);
    f("_XSmooth", _XSmooth);
    f("_YSmooth", _YSmooth);
    f("_MaxXAndY", _MaxXAndY);
    f("_MinXAndY", _MinXAndY);
    f("_Target", _Target);
    f("_XOffset", _XOffset);
    f("_YOffset", _YOffset);
    f("_OffsetDistance", _OffsetDistance);
    f("_isFollow", _isFollow);
    f.state("m_Limit", m_Limit);
}

void CameraFollow::Awake() {
    // One finger at a time drives the bus or drags a dinosaur.
    for (Camera* cam : Camera::allCameras())
        if (auto* ec = cam->GetComponent<UIEventCamera>()) ec->multiTouch = false;
    // One non-zero corner is enough to switch on the bounds for both axes.
    m_Limit = _MaxXAndY != Vec2{} || _MinXAndY != Vec2{};
    if (!m_Limit) return;
    // Wider screens see further sideways: pull the bounds in by the extra half width.
    auto* cam = GetComponent<Camera>();
    if (!cam || _DefaultResolution.y == 0) return;
    float size = cam->orthographic ? cam->orthographicSize : 0;
    if (!cam->orthographic) {
        float halfW = 1, halfH = 1;
        cam->HalfExtents(halfW, halfH);
        // A perspective view grows with distance, so its half height is scaled by how far back the
        // camera stands.
        size = halfH * std::abs(transform().localPosition().z);
    }
    // For a 1024x768 design on a 16:9 screen with size 5, d is (1.778 - 1.333) * 5, about 2.2,
    // taken off each side. A narrower screen makes d negative and widens the bounds.
    float d = (cam->aspect() - _DefaultResolution.x / _DefaultResolution.y) * size;
    _MaxXAndY.x -= d;
    _MinXAndY.x += d;
}

void CameraFollow::LateUpdate() {
    if (!_Target || !_isFollow) return;
    Vec3 cam = transform().position();
    Vec3 target = _Target->transform().position();
    float t = Time::time();
    float xScale = 1, yScale = 1;
    if (_OffsetDistance > 0) {
        // With a distance of 10 and the camera at z -20 the scale is 2, so an offset of 3 becomes
        // 6.
        yScale = std::abs(cam.z) / _OffsetDistance;
        xScale = yScale;
        if (auto* c = GetComponent<Camera>(); c && _DefaultResolution.y > 0)
            xScale *= c->aspect() / (_DefaultResolution.x / _DefaultResolution.y);
    }
    // The factor grows with running time: at a smooth value of 0.5 it reaches 1 after two seconds,
    // and the camera then sits exactly at target plus offset.
    float x = Lerp(cam.x, target.x, std::min(t * _XSmooth, 1.f)) + _XOffset * xScale;
    float y = Lerp(cam.y, target.y, std::min(t * _YSmooth, 1.f)) + _YOffset * yScale;
    if (m_Limit) {
        // The minimum is applied last, so it wins if narrowing has made the bounds cross.
        x = std::max(std::min(x, _MaxXAndY.x), _MinXAndY.x);
        y = std::max(std::min(y, _MaxXAndY.y), _MinXAndY.y);
    }
    transform().position({x, y, cam.z});
}

}  // namespace sr
