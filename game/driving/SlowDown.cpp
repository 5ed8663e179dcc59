/*
 * Stops the bus at a mark and hands the stop over to the station view. While the bus is inside the
 * trigger, OnTriggerStay2D steers it by wheel torque until it is near `_StopPos` and sets
 * m_EnterStation; after a pause OpenView freezes the body and creates the view, whose Station gets
 * the id and takes over. OnTriggerExit2D makes the stop ready again once that Station reports that
 * its exit was clicked.
 */
#include "game/driving/SlowDown.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Dino.h"
#include "game/driving/Station.h"

namespace sr {

SR_COMPONENT(SlowDown);

namespace {

constexpr float kStopReach = 0.8f;  // close enough to the mark to stop
constexpr float kRollTorque = 30.f;

// The tag is tested on the collider's own entity, while the Bus may sit there or on a parent; null
// means the collider is to be ignored.
Bus* BusOf(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return nullptr;
    return other.entity().GetComponentInParent<Bus>();
}

}  // namespace

void SlowDown::Reflect(Fields& f) {
    f("_StationID", _StationID);
    f("_StopPos", _StopPos);
    f.state("_Station", _Station);
    f.state("m_StationView", m_StationView);
    f.state("m_EnterStation", m_EnterStation);
    f.places("Prefabs/stationview");
}

void SlowDown::OnTriggerStay2D(Collider2D& other) {
    if (m_EnterStation || !_StopPos) return;
    Bus* bus = BusOf(other);
    if (!bus) return;
    if (bus->_ControlState() != Bus::ControlState::SystemControl) bus->_ControlState(Bus::ControlState::LostControl);
    Rigidbody2D* rb = bus->body();
    // Negative once the bus is past the mark. With the mark at x 50, a bus at 47 gives 3 and
    // torque -30; one at 52 gives -2, torque 30 and drag. At 49.5 the distance of 0.5 is under
    // kStopReach, so it stops.
    float offset = _StopPos->transform().position().x - bus->transform().position().x;
    float torque = offset < 0 ? kRollTorque : -kRollTorque;
    bus->_BusState(Bus::BusState::AutoPilot);
    if (offset < 0 && rb) rb->drag(1);
    for (const Ref<Entity>& wheel : bus->_Wheels)
        if (wheel)
            if (Rigidbody2D* w = wheel->GetComponent<Rigidbody2D>()) w->AddTorque(torque);
    if (std::fabs(offset) >= kStopReach) return;
    m_EnterStation = true;
    if (offset > 0 && bus->_Dino) bus->_Dino->_DinoState(Dino::DinoState::CarInIdle);
    bus->_BusState(Bus::BusState::Standing);
    if (rb) rb->drag(1);
    Ref<SlowDown> self(*this);
    Ref<Bus> busRef(*bus);
    App::MgrTool().YieldMethod(entity(), 1.2f, [self, busRef] {
        if (self && busRef) self->OpenView(*busRef);
    });
}

void SlowDown::OpenView(Bus& bus) {
    bus._BusState(Bus::BusState::Standing);
    if (Rigidbody2D* rb = bus.body()) {
        rb->isKinematic(true);
        rb->freezeRotation(true);
    }
    Ref<SlowDown> self(*this);
    App::MgrPrefab().Create("stationview", Vec3{0, 0, 0},
                            [self](Entity& view) {
                                if (!self) return;
                                self->m_StationView = &view;
                                self->_Station = view.GetComponentInChildren<Station>(true);
                                if (!self->_Station) return;
                                self->_Station->_StationID = self->_StationID;
                                self->_Station->OpenPlatformSeat();
                            },
                            PrefabFrom::Auto);
}

void SlowDown::OnTriggerExit2D(Collider2D& other) {
    // Before the exit click, leaving the trigger changes nothing, so the view stays while the bus
    // is parked.
    if (!BusOf(other) || !_Station || !_Station->m_isExitView) return;
    m_EnterStation = false;
    _Station.reset();
    App::MgrPrefab().Unload(m_StationView.get(), 0);
    m_StationView.reset();
}

}  // namespace sr
