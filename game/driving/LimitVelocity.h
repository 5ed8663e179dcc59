#pragma once
// A braking area: while the bus is inside, its velocity is damped every physics step.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class LimitVelocity : public Component {
public:
    float _LimitVelocity = 0.4f;  // damping factor

    void OnTriggerStay2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
