#pragma once
// PropCar: a vehicle of the town's traffic, one of three kinds.
//   Van   waits out of sight; once the bus has passed its marker (`_VR` off screen behind the
//         bus) it comes up from behind, honks in `_DisTrigger` and bumps the bus forwards
//         once, backs off and leaves the bus alone ("IgronBus"); gone once off screen.
//   Jeep  appears when `_VR` comes into view and drives ahead; while the bus follows inside
//         its trigger the bus may go 2 faster; `_AddExit` sends it off, and out of view it
//         is put away.
//   Car   parked: it stays where it stands.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;
struct Collision2D;

class PropCar : public Component {
public:
    enum class CarType : int32_t { Car = 0, Jeep = 1, Van = 2 };

    CarType _CarType = CarType::Car;
    Ref<Entity> _Car;               // the vehicle, with a body and a collider
    Ref<Entity> _VR;                // its renderer marks what must be in view
    Ref<Entity> _DisTrigger;        // the van's horn trigger
    Ref<Entity> _AddExit;           // a trigger that sends the jeep off (optional)
    Ref<Entity> _JeepMassOfCenter;
    float _Speed = 0;
    int32_t _CarSpeed = 15;         // the van's bump, times 100
    bool m_isHit = false, m_Move = false, m_First = false;
    int32_t m_Max = 0, m_Min = 0;   // the bus's speed limits when the level started
    Ref<Bus> m_bus;

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    void StartVan();
    void StartJeep();
    void OnVanHit(const Collision2D& other);
};

}  // namespace sr

SR_ENUM_NAMES(sr::PropCar::CarType, {0, "Car"}, {1, "Jeep"}, {2, "Van"});
