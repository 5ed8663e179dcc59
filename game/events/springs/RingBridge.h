#pragma once
// RingBridge: a loop-the-loop. A bus entering `_Left` going right (or `_Right` going left) is
// taken (SystemControl, motion state RingBridge), made nearly weightless and pressed onto the
// ring while its wheels drive it round; leaving `_Left` going left or `_Right` going right
// gives it back with the motion state the fingers ask for. The switch bar `_Gan` turns
// 121.6 degrees each time the bus passes `_Center`. Only the wheels touch the ring and the
// bar. A bus that stalls in the ring is given back after `_GiveUp` s rather than held there.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;

class RingBridge : public Component {
public:
    Ref<Entity> _Gan;                    // the switch bar
    Ref<Entity> _Center;
    Ref<Entity> _Left, _Right;           // entry and exit triggers
    Ref<Entity> _Ring;
    float _GiveUp = 8;                   // seconds in the ring before the bus is handed back

    bool m_Right = true;
    int32_t m_Dir = 1;
    Ref<Bus> bus;
    float m_InRing = 0;                  // seconds since the bus was taken

    void TouchNum(Bus& bus);
    void AccDriver();

    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    void Enter(bool atLeft, Collider2D& other);
    void Exit(bool atLeft, Collider2D& other);
    void Give();
    void PassCenter(Collider2D& other);
    void IgnoreBody();
    bool m_taken = false;
};

}  // namespace sr
