#pragma once
// A pass-through gate: when the bus reaches the gate's trigger, the barrier on the parent
// entity lets it through for 5 s. A bus still standing in the gate then keeps it open until
// the bus is clear, so the barrier never closes inside the bus. The barrier's arm swings up
// from where it was placed (lowered across the road) as the gate opens, and down again as it
// closes behind the bus.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace sr {

class Bus;
class Collider2D;

class JiaSu : public Component {
public:
    // --- designer settings ---
    Ref<Entity> _Bar;        // the arm; none: nothing moves
    float _OpenAngle = 0;    // its rotation about z once open, degrees

    // --- run-time state ---
    Vec3 m_ClosedRotation;   // the arm as placed

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;

private:
    void Swing(bool open);
    void CloseWhenClear(Ref<Collider2D> barrier, Ref<Collider2D> own, Ref<Bus> bus, float after);
};

}  // namespace sr
