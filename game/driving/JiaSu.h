#pragma once
// A pass-through gate: when the bus reaches the gate's trigger, the barrier on the parent
// entity lets it through for 5 s. A bus still standing in the gate then keeps it open until
// the bus is clear, so the barrier never closes inside the bus.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class Bus;
class Collider2D;

class JiaSu : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void CloseWhenClear(Ref<Collider2D> barrier, Ref<Collider2D> own, Ref<Bus> bus, float after);
};

}  // namespace sr
