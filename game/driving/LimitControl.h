#pragma once
// A braking area along one axis: while the bus is inside and too fast that way (or moving
// left or down at all), it is damped in its own axes every physics step.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class LimitControl : public Component {
public:
    enum class LimitType : int32_t { LimitVelocityX = 0, LimitVelocityY = 1 };

    LimitType _LimitType = LimitType::LimitVelocityX;
    float _LimitVelocityX = 4, _LimitVelocityY = 4;
    float _RatioX = 0.4f, _RatioY = 0.4f;
    bool _UserAngleDrag = false;  // also set the bus body's angular drag
    float _AngleDrag = 0.5f;

    void OnTriggerStay2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr

SR_ENUM_NAMES(sr::LimitControl::LimitType, {0, "LimitVelocityX"}, {1, "LimitVelocityY"});
