/*
 * Start saves the bus and its limits, then wires the listeners of one vehicle kind; from there
 * events raise m_Move, which FixedUpdate turns into motion. The van is moved by position and the
 * jeep by forces on its body. m_First differs between them: for the van it means that the marker
 * has been seen, for the jeep that it is on the road. A Car gets no listeners, so nothing here
 * sets it moving.
 */
#include "game/events/traffic/PropCar.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(PropCar);

void PropCar::Reflect(Fields& f) {
    f("_CarType", _CarType);
    f("_Car", _Car);
    f("_VR", _VR);
    f("_DisTrigger", _DisTrigger);
    f("_AddExit", _AddExit);
    f("_JeepMassOfCenter", _JeepMassOfCenter);
    f("_Speed", _Speed);
    f("_CarSpeed", _CarSpeed);
    f.state("m_isHit", m_isHit);
    f.state("m_Move", m_Move);
    f.state("m_First", m_First);
    f.state("m_Max", m_Max);
    f.state("m_Min", m_Min);
    MgrAudio::Plays(f, {"cartoon_horn_4", "player_hit", "cartoon_horn_1"});
}

void PropCar::Start() {
    if (Bus* bus = Mgr_Exp::SceneBus()) {
        m_bus = *bus;
        // These copies are what the jeep's trigger exit writes back, so they must be taken before
        // anything raises the limits.
        m_Max = bus->_MaxForwordSpeed;
        m_Min = bus->_MaxBackSpeed;
    }
    if (!_Car) return;
    if (_CarType == CarType::Van) StartVan();
    else if (_CarType == CarType::Jeep) StartJeep();
}

void PropCar::StartVan() {
    _Car->SetActive(false);
    if (_VR) {
        VisibleEvent& vr = VisibleEvent::Get(*_VR);
        vr.Event_BecameVisible.Add(*this, [this] {
            if (_Car) m_First = true;
        });
        vr.Event_BecameInvisible.Add(*this, [this] {
            // The marker must have been on screen before, and its leaving is not enough: the bus
            // has to be to the right of this entity, so driving back to the left does not release
            // the van.
            if (!m_First || m_isHit || !m_bus || !_Car) return;
            if (m_bus->body()->position().x <= transform().position().x) return;
            _Car->SetActive(true);
            m_Move = true;
        });
    }
    if (_DisTrigger) {
        Collider2DEvent::Get(*_DisTrigger).Event_TriggerEnter2D.Add(*this, [this](Entity& go, Collider2D& other) {
            if (!other.entity().CompareTag(TagName::_Bus)) return;
            App::MgrAudio().Play("cartoon_horn_4", false, 1, 1);
            Collider2DEvent::Get(go).Event_TriggerEnter2D.Clear();
        });
    }
    Collider2DEvent::Get(*_Car).Event_ColliderEnter2D.Add(
        *this, [this](Entity&, const Collision2D& other) { OnVanHit(other); });
    VisibleEvent::Get(*_Car).Event_BecameInvisible.Add(*this, [this] {
        // Before the bump the van may leave the screen and carry on; after it, the whole entity
        // goes, not just _Car.
        if (m_isHit) Destroy(&entity());
    });
}

void PropCar::OnVanHit(const Collision2D& other) {
    if (m_isHit || !other.entity || !other.entity->CompareTag(TagName::_Bus)) return;
    Bus* bus = other.entity->GetComponentInParent<Bus>();
    if (!bus) return;
    m_isHit = true;
    // With the default _CarSpeed of 15 the impulse is 1500 along the bus's own x.
    if (Rigidbody2D* body = bus->body())
        body->AddRelativeForce({100.f * float(_CarSpeed), 0}, ForceMode2D::Impulse);
    App::MgrAudio().Play("player_hit", false, 1, 1);
    bus->HitEffect();
    // The negative speed makes MoveAlongOwnX back the van away at 15 units per second.
    _Speed = -15;
    SurpriseSeated(true);
    Ref<Bus> b(*bus);
    App::MgrTool().YieldMethod(entity(), 2, [b] {
        if (b) b->CheckBusState();
    });
    IgnoreBus(*_Car);
    for (Collider2D* c : entity().GetComponentsInChildren<Collider2D>(true)) IgnoreBus(c->entity());
}

void PropCar::StartJeep() {
    _Car->SetActive(false);
    auto* body = _Car->GetComponent<Rigidbody2D>();
    if (body && _JeepMassOfCenter) {
        // The centre of mass is set in the body's own space, so the marker's world position is
        // converted first.
        Vec3 local = _Car->transform().InverseTransformPoint(_JeepMassOfCenter->transform().position());
        body->centerOfMass({local.x, local.y});
    }
    if (_VR) {
        VisibleEvent::Get(*_VR).Event_BecameVisible.Add(*this, [this] {
            if (m_First || !_Car) return;
            _Car->SetActive(true);
            m_Move = true;
            m_First = true;
        });
    }
    VisibleEvent::Get(*_Car).Event_BecameInvisible.Add(*this, [this] {
        // The car starts hidden, so an invisible event before its first appearance must not put it
        // away.
        if (!m_First) return;
        m_Move = false;
        m_First = false;
        if (_Car) VisibleEvent::Get(*_Car).Event_BecameInvisible.Clear();
        entity().SetActive(false);
    });
    Collider2DEvent& car = Collider2DEvent::Get(*_Car);
    car.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus) || !m_bus) return;
        App::MgrAudio().Play("cartoon_horn_1", false, 1, 1);
        m_bus->_MaxForwordSpeed += 2;
        m_bus->_MaxBackSpeed += 2;
    });
    car.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus) || !m_bus) return;
        // Restores the saved limits instead of subtracting 2: with a limit of 10, two entries give
        // 14 and the exit gives 10 again.
        m_bus->_MaxForwordSpeed = m_Max;
        m_bus->_MaxBackSpeed = m_Min;
    });
    if (_AddExit) {
        Collider2DEvent::Get(*_AddExit).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
            if (other.entity().CompareTag("Jeep")) _Speed *= 6;
        });
    }
}

void PropCar::FixedUpdate() {
    if (!m_Move || !_Car) return;
    float dt = Time::fixedDeltaTime();
    if (_CarType == CarType::Jeep) {
        if (auto* body = _Car->GetComponent<Rigidbody2D>()) {
            // At _Speed 5 and a 0.02 s step this is 10 forwards and 1 downwards, both in the
            // jeep's own axes.
            body->AddRelativeForce({_Speed * 100 * dt, 0});
            body->AddRelativeForce({0, -_Speed * 10 * dt});
        }
    } else {
        MoveAlongOwnX(*_Car, _Speed * dt);
    }
}

}  // namespace sr
