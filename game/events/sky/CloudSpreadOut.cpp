/*
 * Switches a cloud's landing collider between passable and solid as the bus rises through it,
 * lands on it and sinks back. The landing collider's events run the way up: OnLandEnter puffs,
 * OnLandExit leads to Across, which makes it solid, and OnLandHit returns control. The cloud's own
 * trigger runs the way down through OnOwnEnter and SinkIn. m_Open and m_Across keep these steps in
 * order.
 */
#include "game/events/sky/CloudSpreadOut.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/springs/Seated.h"

namespace sr {

SR_COMPONENT(CloudSpreadOut);

void CloudSpreadOut::Reflect(Fields& f) {
    f("_CloudLandCo", _CloudLandCo);
    f("_CloudAni", _CloudAni);
    f("_CenterCloudAni", _CenterCloudAni);
    f("_PS", _PS);
    f.state("m_isLeft", m_isLeft);
    f.state("m_isRight", m_isRight);
    f.state("m_Open", m_Open);
    f.state("m_Across", m_Across);
    MgrAudio::Plays(f, {"slider_1"});
}

void CloudSpreadOut::Start() {
    auto& own = Collider2DEvent::Get(entity());
    own.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { OnOwnEnter(o); });
    own.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { OnOwnExit(o); });
    if (!_CloudLandCo) {
        Log::Error("CloudSpreadOut \"" + entity().name + "\": no _CloudLandCo; the cloud holds nothing");
        return;
    }
    auto& land = Collider2DEvent::Get(_CloudLandCo->entity());
    land.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { OnLandExit(o); });
    land.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { OnLandEnter(o); });
    land.Event_ColliderEnter2D.Add(*this, [this](Entity&, const Collision2D& c) { OnLandHit(c); });
}

float CloudSpreadOut::Above(const Entity& e) const { return e.transform().position().y - transform().position().y; }

void CloudSpreadOut::OnLandEnter(Collider2D& other) {
    // Only a bus whose origin is below the cloud's gets the puff; one coming down from above or
    // exactly level does not.
    if (!other.entity().CompareTag(TagName::_Bus) || !(Above(other.entity()) < 0)) return;
    if (_CenterCloudAni) _CenterCloudAni->Play("Cloud2");
    App::MgrAudio().MultPlay("slider_1", 1, 1);
    if (!_PS) return;
    _PS->Play();
    Ref<ParticleSystem> ps = _PS;
    App::MgrTool().YieldMethod(entity(), _PS->time(), [ps] {
        if (ps) ps->Stop();
    });
}

void CloudSpreadOut::OnLandExit(Collider2D& other) {
    // m_Open keeps a bus that leaves upward from closing the cloud again while it is already solid
    // or has just been told to let the bus sink.
    if (!other.entity().CompareTag(TagName::_Bus) || !(Above(other.entity()) > 0) || !m_Open) return;
    Ref<CloudSpreadOut> self(*this);
    // The half second gives the bus time to clear the collider before it turns solid.
    App::MgrTool().YieldMethod(entity(), 0.5f, [self] {
        if (self) self->Across();
    });
}

void CloudSpreadOut::Across() {
    if (_CloudLandCo) _CloudLandCo->SetTrigger(false);
    // Set even when there is no bus, so the collider and the two flags stay in agreement.
    m_Across = true;
    m_Open = false;
    Bus* bus = Mgr_Exp::SceneBus();
    if (!bus) return;
    bus->_BusState(Bus::BusState::Idle);
    if (Rigidbody2D* body = bus->body()) body->freezeRotation(false);
    bus->RestoreJointSus();
    for (const Ref<Entity>& w : bus->_Wheels)
        if (auto* wb = w ? w->GetComponent<Rigidbody2D>() : nullptr) wb->gravityScale(3);
    SurpriseSeated(*bus);
}

void CloudSpreadOut::OnLandHit(const Collision2D& other) {
    if (!m_Across || !other.entity) return;
    // Landing counts by wheel, not by bus body, and the wheel must be above the cloud, so a knock
    // from below hands nothing back.
    if (!other.entity->CompareTag(TagName::_LeftWheel) && !other.entity->CompareTag(TagName::_RightWheel)) return;
    if (!(Above(*other.entity) > 0)) return;
    // Cleared at the first wheel's contact, so the second wheel does not hand control over again.
    m_Across = false;
    Bus* bus = Mgr_Exp::SceneBus();
    if (!bus) return;
    if (bus->_ControlState() != Bus::ControlState::PlayerControl) bus->_ControlState(Bus::ControlState::PlayerControl);
    // The cloud stopped the bus above it; a finger already held drives on at once, as on any
    // other road, instead of waiting to be lifted and pressed again.
    bus->TakeHeldFinger();
}

// A wheel that leaves before the other arrives no longer counts: both must be inside at the same
// time to start the sinking.
void CloudSpreadOut::OnOwnExit(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_isLeft = false;
    if (other.entity().CompareTag(TagName::_RightWheel)) m_isRight = false;
}

void CloudSpreadOut::OnOwnEnter(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_isLeft = true;
    else if (other.entity().CompareTag(TagName::_RightWheel)) m_isRight = true;
    else return;
    if (!m_isLeft || !m_isRight) return;
    // Both flags start over, so the next sinking needs a fresh entry by each wheel.
    m_isLeft = m_isRight = false;
    if (_CloudLandCo) _CloudLandCo->SetTrigger(true);
    if (_CloudAni) _CloudAni->Play("Cloud1");
    App::MgrAudio().MultPlay("slider_1", 1, 1);
    if (Bus* bus = Mgr_Exp::SceneBus()) SinkIn(*bus);
    Ref<CloudSpreadOut> self(*this);
    // m_Open comes back a second after the collider becomes passable, so the exit events of the
    // sinking itself do not turn it solid under the bus.
    App::MgrTool().YieldMethod(entity(), 1, [self] {
        if (self) self->m_Open = true;
    });
}

void CloudSpreadOut::SinkIn(Bus& bus) {
    bus.SettingJointSus({0.7f, 10, 90});
    bus.Weightlessness(2, 0.5f, 2);
    // The changed suspension and weight belong to the bus, so the restoring call is tied to the
    // bus's entity and holds the bus rather than the cloud. It comes 1.6 s after the sinking
    // starts.
    Ref<Bus> held(bus);
    App::MgrTool().YieldMethod(bus.entity(), 1.6f, [held] {
        if (!held) return;
        held->RestoreDefult();
        held->RestoreJointSus();
    });
}

}  // namespace sr
