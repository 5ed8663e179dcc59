#pragma once
// HitCar: a car that comes the other way; the bus reaching `_AddTrigger` is flung forwards
// over it for half a second (the car drives on underneath) and is handed back 3 s later.
// Off screen the car is gone.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Bus;
class Collider2D;

class HitCar : public Component {
public:
    bool _Move = false;             // the car is driving
    Ref<Entity> _AddTrigger;        // the bus here starts the fling
    Ref<Entity> _HitCarBody;        // the visible car
    Vec2 _Vectory{30, 3};           // the bus's velocity while flung
    Ref<Bus> m_Bus;
    bool m_isFly = false;

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    void OnTrigger(Collider2D& other);
};

}  // namespace sr
