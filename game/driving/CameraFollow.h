#pragma once
// CameraFollow: on the main camera of an expedition, keeps `_Target` (the bus's body) in
// view, within optional level bounds widened for the actual screen shape. It moves x and y
// only; the camera's distance (z) belongs to the bus, which pulls it back as it speeds up.
// The bus turns `_isFollow` off while it stands at a station.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class CameraFollow : public Component {
public:
    // --- designer settings ---
    Vec2 _DefaultResolution{1024, 768};  // the screen shape the bounds were authored for
    float _XSmooth = 1, _YSmooth = 1;    // follow factors (times seconds since start, at most 1)
    Vec2 _MaxXAndY{}, _MinXAndY{};       // camera bounds; both zero: none
    Ref<Entity> _Target;                 // set by the expedition
    float _XOffset = 0, _YOffset = 0;
    // The camera distance the offsets are authored for, on the authored screen shape: a camera
    // pulled further back, or a wider screen, moves further, so the target keeps its place in
    // the picture. 0: the offsets are plain units.
    float _OffsetDistance = 0;
    bool _isFollow = true;

    // --- run-time state ---
    bool m_Limit = false;                // bounds in use

    void Awake() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
