#pragma once
// A boost pad on the road: when both wheels are on it while the bus drives forwards, the bus
// gets a push, the passengers cheer or gasp, and the pad rests for 2 s.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;

class AddVectory : public Component {
public:
    Ref<Entity> _Trigger;      // the pad's trigger
    // Handed to Bus::AccForce, an impulse: the bus (body and wheels) gains _AddForce / its
    // mass in speed, 250 on a bus of 70 about 3.5 units a second.
    int32_t _AddForce = 4;

    bool m_isLeft = false, m_isRight = false;  // the left / right wheel is inside
    Ref<Bus> m_Bus;
    Ref<Collider2D> m_Collider;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnStay(Collider2D& other);
    void OnExit(Collider2D& other);
};

}  // namespace sr
