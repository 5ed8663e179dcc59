#pragma once
// EdgeDistance: keeps an entity as far from the left or right of the screen as it stands on the
// 4:3 screen its scene was laid out for, while it still moves with its parent (the workshop's
// colour bar and tool box ride on the conveyor). On a wider screen it moves out by the view's
// extra half-width, on a narrower one in; a drag range on the same entity moves with it. Placed
// at start and again whenever the main camera's shape changes.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class EdgeDistance : public Component {
public:
    enum class Side : int32_t { Left = 0, Right = 1 };

    Side _Side = Side::Left;
    float _DesignAspect = 4.0f / 3.0f;

    void Start() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    void Apply();
    float m_Shift = 0;   // world units moved so far
    float m_Aspect = 0;  // the camera shape the shift was made for
};

}  // namespace sr

SR_ENUM_NAMES(sr::EdgeDistance::Side, {0, "Left"}, {1, "Right"});
