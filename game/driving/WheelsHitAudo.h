#pragma once
// On each wheel: the thump of landing after more than a second in the air (the passengers
// react), the bump of an obstacle and the squash of a soft object.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;

class WheelsHitAudo : public Component {
public:
    float m_Dalta = 0;  // when the wheel last left the ground (or last thumped)
    Ref<Bus> m_Bus;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& other) override;
    void OnCollisionExit2D(const Collision2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
