/*
 * Pushes the bus once when both of its wheels are reported inside the trigger. Start hooks the
 * trigger's stay and exit events, OnStay collects one flag per wheel and fires when both are set,
 * and OnExit clears them. After a push the collider is switched off, and a delayed call brings it
 * back.
 */
#include "game/driving/AddVectory.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(AddVectory);

void AddVectory::Reflect(Fields& f) {
    f("_Trigger", _Trigger);
    f("_AddForce", _AddForce);
    f.state("m_isLeft", m_isLeft);
    f.state("m_isRight", m_isRight);
    MgrAudio::Plays(f, {"engine_rev"});
}

void AddVectory::Start() {
    m_Bus = Mgr_Exp::SceneBus();
    if (!_Trigger) return;
    m_Collider = _Trigger->GetComponent<Collider2D>();
    auto& relay = Collider2DEvent::Get(*_Trigger);
    relay.Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& o) { OnStay(o); });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { OnExit(o); });
}

void AddVectory::OnStay(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_isLeft = true;
    else if (other.entity().CompareTag(TagName::_RightWheel)) m_isRight = true;
    else if (!m_isRight) return;
    // A pad started before the bus was placed finds it when it first rolls on.
    if (!m_Bus) m_Bus = Mgr_Exp::SceneBus();
    // The flags stay set on this return, so a bus standing on the pad gets its push once it drives
    // forwards.
    if (!m_isLeft || !m_Bus || m_Bus->_BusState() != Bus::BusState::Forword) return;
    m_Bus->AccForce(float(_AddForce));
    App::MgrAudio().Play("engine_rev", false, 1, 1);
    // Cleared along with switching the collider off, so that the next push needs fresh reports
    // from both wheels.
    m_isLeft = m_isRight = false;
    if (m_Collider) m_Collider->enabled(false);
    m_Bus->RandomPlayDinoState(true);
    // The pad may be gone when the delay ends, so the callback goes through a Ref instead of
    // `this`.
    Ref<AddVectory> self(*this);
    App::MgrTool().YieldMethod(entity(), 2, [self] {
        if (!self) return;
        self->m_isLeft = self->m_isRight = false;
        if (self->m_Collider) self->m_Collider->enabled(true);
    });
}

void AddVectory::OnExit(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_isLeft = false;
    else if (other.entity().CompareTag(TagName::_RightWheel)) m_isRight = false;
}

}  // namespace sr
