/*
 * Turns one tap into a voyage: Start hooks the tap, OnClick opens the sail and schedules the
 * departure, FixedUpdate moves the boat while m_Move is set, and the "Stop" trigger clears it.
 * Nothing here sets m_ShipState back to Idle, so a boat that has sailed stays where it stopped.
 */
#include "game/events/traffic/OnClickShip.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UIEventListener.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(OnClickShip);

void OnClickShip::Reflect(Fields& f) {
    f("_ShipFalg", _ShipFalg);
    f.state("m_ShipState", m_ShipState);
    f.state("m_Tp", m_Tp);
    f.state("m_Move", m_Move);
    MgrAudio::Plays(f, {"parachute-open"});
}

void OnClickShip::Start() {
    m_Tp = GetComponent<TweenPosition>();
    UIEventListener::Get(entity())->onClick.Add(*this, [this](Entity&) { OnClick(); });
}

void OnClickShip::OnClick() {
    if (m_ShipState != ShipState::Idle) return;
    m_ShipState = ShipState::Driving;
    App::MgrAudio().Play("parachute-open", false, 1, 1);
    if (_ShipFalg) _ShipFalg->Play("Ship_FlagOpen_2");
    UIEventListener::Get(entity())->onClick.Clear();
    Ref<OnClickShip> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.6f, [self] {
        if (!self) return;
        // The bobbing tween must be off before m_Move goes on, or both would write the boat's
        // position.
        if (self->m_Tp) self->m_Tp->enabled(false);
        self->m_Move = true;
    });
}

void OnClickShip::FixedUpdate() {
    if (m_Move) MoveAlongOwnX(entity(), 10 * Time::fixedDeltaTime());
}

void OnClickShip::OnTriggerEnter2D(Collider2D& other) {
    // A "Stop" entered during the 0.6 s wait is ignored, since m_Move is still false.
    if (!m_Move || !other.entity().CompareTag(TagName::_Stop)) return;
    m_Move = false;
    if (_ShipFalg) _ShipFalg->Play("Ship_FlagClose");
    if (auto* own = GetComponent<Collider2D>()) own->enabled(false);
}

}  // namespace sr
