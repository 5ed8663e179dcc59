#pragma once
// OnClickShip: a boat bobbing on the river (its TweenPosition) that sails off when tapped:
// the sail opens and the boat glides along its own x until it enters a trigger tagged "Stop",
// where the sail folds and its collider goes off. One tap is answered; the rest are not heard.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Animator;
class Collider2D;
class TweenPosition;

class OnClickShip : public Component {
public:
    enum class ShipState : int32_t { Idle = 0, Driving = 1 };

    Ref<Animator> _ShipFalg;       // the sail: "Ship_FlagOpen_2", "Ship_FlagClose"
    ShipState m_ShipState = ShipState::Idle;
    Ref<TweenPosition> m_Tp;       // the idle bobbing
    bool m_Move = false;

    void OnClick();

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr

SR_ENUM_NAMES(sr::OnClickShip::ShipState, {0, "Idle"}, {1, "Driving"});
