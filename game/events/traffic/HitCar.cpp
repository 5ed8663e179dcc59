/*
 * Flings the bus over an oncoming car. OnTrigger sets the flags and the timers, and FixedUpdate
 * turns the flags into velocities: `_Move` drives the car, `m_isFly` the bus.
 */
#include "game/events/traffic/HitCar.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(HitCar);

void HitCar::Reflect(Fields& f) {
    f("_Move", _Move);
    f("_AddTrigger", _AddTrigger);
    f("_HitCarBody", _HitCarBody);
    f("_Vectory", _Vectory);
    f.state("m_isFly", m_isFly);
}

void HitCar::Start() {
    if (_AddTrigger)
        Collider2DEvent::Get(*_AddTrigger).Event_TriggerEnter2D.Add(
            *this, [this](Entity&, Collider2D& other) { OnTrigger(other); });
    if (_HitCarBody)
        VisibleEvent::Get(*_HitCarBody).Event_BecameInvisible.Add(*this, [this] {
            // A car that has not started yet may go out of view without being removed.
            if (!_Move) return;
            if (_AddTrigger) Collider2DEvent::Get(*_AddTrigger).Event_TriggerEnter2D.Clear();
            _Move = false;
            Destroy(&entity());
        });
}

void HitCar::OnTrigger(Collider2D& other) {
    // `_Move` stays true after the fling, so one car takes the bus once.
    if (m_isFly || _Move || !other.entity().CompareTag(TagName::_Bus)) return;
    Bus* bus = other.entity().GetComponentInParent<Bus>();
    if (!bus) return;
    m_Bus = *bus;
    m_isFly = true;
    _Move = true;
    bus->_ControlState(Bus::ControlState::SystemControl);
    bus->_BusState(Bus::BusState::Forword);
    SurpriseSeated();
    Ref<HitCar> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.5f, [self] {
        if (self) self->m_isFly = false;
    });
    // Handed back even if the car has gone by then: the bus must never stay taken over.
    Ref<Bus> b(*bus);
    App::MgrTool().YieldMethod(bus->entity(), 3, [b] {
        if (!b) return;
        if (Rigidbody2D* body = b->body()) body->angularDrag(0.05f);
        b->_ControlState(Bus::ControlState::PlayerControl);
        b->CheckBusState();
    });
}

void HitCar::FixedUpdate() {
    if (_Move) {
        if (auto* own = GetComponent<Rigidbody2D>()) {
            own->isKinematic(false);
            // Sideways speed is forced each step, while the vertical part is kept so the car still
            // falls and follows the road.
            own->velocity({-10, own->velocity().y});
        }
    }
    // Overwriting both components each step cancels gravity's pull: at the default (30, 3), half a
    // second carries the bus about 15 forward and 1.5 up.
    if (m_isFly && m_Bus)
        if (Rigidbody2D* body = m_Bus->body()) body->velocity(_Vectory);
}

}  // namespace sr
