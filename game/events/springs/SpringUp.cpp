/*
 * Holds the bus still for a moment on a pad, then shoots it upwards and plays the spring's motion.
 * The wheel callbacks keep two flags, and the wheel that completes the pair starts IE_Spring,
 * which does the work in timed steps. The routine ends with the bus still under SystemControl;
 * OnLimit separately stops a rising bus at the upper trigger.
 */
#include "game/events/springs/SpringUp.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(SpringUp);

void SpringUp::Reflect(Fields& f) {
    f("_Ban", _Ban);
    f("_Spring", _Spring);
    f("_Trigger", _Trigger);
    f("_LimitTrigger", _LimitTrigger);
    f("_VelocityY", _VelocityY);
    f("_CloudAnis", _CloudAnis);
    f.state("m_isLeft", m_isLeft);
    f.state("m_isRight", m_isRight);
    f.state("m_SpringTS", m_SpringTS);
    f.state("m_SpringTP", m_SpringTP);
    MgrAudio::Plays(f, {"spring_release"});
}

void SpringUp::Start() {
    // Either tween may be missing; IE_Spring tests both before playing them.
    if (_Spring) m_SpringTS = _Spring->GetComponent<TweenScale>();
    if (_Ban) m_SpringTP = _Ban->GetComponent<TweenPosition>();
    if (!_Trigger) {
        Log::Error("SpringUp \"" + entity().name + "\": no _Trigger; the pad throws nothing");
        return;
    }
    auto& pad = Collider2DEvent::Get(*_Trigger);
    pad.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) { OnEnter(other); });
    pad.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) { OnExit(other); });
    if (_LimitTrigger)
        Collider2DEvent::Get(*_LimitTrigger).Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& other) {
            OnLimit(other);
        });
}

void SpringUp::OnEnter(Collider2D& other) {
    // The final else matters: another collider entering while both flags are set must not start
    // the routine again.
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_isLeft = true;
    else if (other.entity().CompareTag(TagName::_RightWheel)) m_isRight = true;
    else return;
    if (!m_isLeft || !m_isRight) return;
    for (const Ref<Animator>& a : _CloudAnis)
        if (a) a->Play("Idle");
    StartRoutine(IE_Spring());
}

void SpringUp::OnExit(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_isLeft = false;
    if (other.entity().CompareTag(TagName::_RightWheel)) m_isRight = false;
}

void SpringUp::OnLimit(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    Rigidbody2D* body = other.attachedRigidbody();
    // Runs on every stay event, but acts just on upward speed, so a bus falling back through the
    // trigger keeps its velocity.
    if (body && body->velocity().y > 0) body->velocity({0, 0});
}

Routine SpringUp::IE_Spring() {
    // Held as a Ref because the bus may be destroyed during the waits; it is tested again after
    // the first one.
    Ref<Bus> bus(Mgr_Exp::SceneBus());
    // A pad in a scene without a bus (or a bus without a body) only springs.
    if (bus && bus->body()) {
        // Without gravity on the wheels they do not drag the body down during the rise.
        for (const Ref<Entity>& w : bus->_Wheels)
            if (auto* wb = w ? w->GetComponent<Rigidbody2D>() : nullptr) wb->gravityScale(0);
        bus->_ControlState(Bus::ControlState::SystemControl);
        bus->_BusState(Bus::BusState::Idle);
        Rigidbody2D& body = *bus->body();
        // While the body is kinematic, forces and gravity do not move it. Dropping the sideways
        // speed and levelling the bus before freezing its rotation makes the throw go straight up.
        body.isKinematic(true);
        body.velocity({0, body.velocity().y});
        bus->transform().localEulerAngles({0, 0, 0});
        body.freezeRotation(true);
        bus->SettingJointSus({0.7f, 10, 90});
    }
    co_await WaitForSeconds(0.05f);
    if (bus && bus->body()) {
        // The body is made dynamic again before it gets the launch speed, so physics acts on it
        // from there.
        bus->body()->isKinematic(false);
        bus->body()->velocity({0, float(_VelocityY)});
    }
    co_await WaitForSeconds(0.1f);
    // The spring moves 0.1 s after the bus is launched, 0.15 s after the routine began.
    if (m_SpringTS) {
        m_SpringTS->enabled(true);
        m_SpringTS->ResetToBeginning();
        m_SpringTS->PlayForward();
    }
    if (m_SpringTP) {
        m_SpringTP->ResetToBeginning();
        m_SpringTP->PlayForward();
    }
    App::MgrAudio().Play("spring_release", false, 1, 1);
    co_await WaitForSeconds(1);
}

}  // namespace sr
