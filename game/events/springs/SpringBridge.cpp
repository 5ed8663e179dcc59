/*
 * Throws the bus off a sprung board and draws the springs under it. The two halves are
 * independent: Update poses the segments from the gap between board and base, while the trigger
 * callbacks keep one flag per wheel and OnStay decides when to call Launch. Launch takes control
 * and leaves two delayed callbacks to undo its changes.
 */
#include "game/events/springs/SpringBridge.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/springs/Seated.h"

namespace sr {

SR_COMPONENT(SpringBridge);

void SpringBridge::Reflect(Fields& f) {
    f("_Bridge", _Bridge);
    f("_DiBu", _DiBu);
    f("_Trigger", _Trigger);
    f("_Lefts", _Lefts);
    f("_Rights", _Rights);
    f("_UpForce", _UpForce);
    f("_RightForce", _RightForce);
    f("H", H);
    f("Angle", Angle);
    f.state("M_Bus", M_Bus);
    f.state("m_Dis", m_Dis);
    f.state("m_Left", m_Left);
    f.state("m_Right", m_Right);
    f.state("isHit", isHit);
    MgrAudio::Plays(f, {"spring_hit", "spring_release"});
}

void SpringBridge::Start() {
    if (!_Trigger) {
        Log::Error("SpringBridge \"" + entity().name + "\": no _Trigger; it throws nothing");
        return;
    }
    auto& relay = Collider2DEvent::Get(*_Trigger);
    relay.Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& other) { OnStay(other); });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) { OnExit(other); });
}

void SpringBridge::Update() {
    if (!_Bridge) return;
    auto* r = _Bridge->GetComponent<Renderer>();
    // Out of view the whole step is skipped, so `m_Dis` and the hit sound's arming keep their last
    // values.
    if (r && r->isVisible()) SpringEvent();
}

void SpringBridge::SpringEvent() {
    if (!_Bridge || !_DiBu) return;
    const float d = _Bridge->transform().position().y - _DiBu->transform().position().y;
    m_Dis = d;
    if (d > 2) isHit = true;
    // The lean grows in proportion to the gap: with the defaults, 1.7 gives 14 degrees and 0.85
    // gives 7.
    const float tilt = Angle / H * d;
    // Arming above 2 and sounding below 1.5 keeps a trembling board quiet: 2.1 down to 1.4 plays
    // once, then 1.6 and back to 1.4 plays nothing.
    if (d < 1.5f && isHit) {
        isHit = false;
        App::MgrAudio().Play("spring_hit", false, 1, 1);
    }
    // Guards the division below; the spacing for both sides comes from the count in `_Lefts`.
    if (_Lefts.empty()) return;
    const float s = d / float(_Lefts.size());
    LayOut(_Lefts, s, tilt);
    LayOut(_Rights, s, tilt);
}

void SpringBridge::LayOut(const std::vector<Ref<Entity>>& segments, float s, float tilt) {
    // Entry 0 stands on the base where the designer put it.
    for (size_t i = 1; i < segments.size(); ++i) {
        if (!segments[i]) continue;
        Transform& t = segments[i]->transform();
        // With four segments and a gap of 2, s is 0.5 and entries 1 to 3 sit at 0.25, 0.75 and
        // 1.25. Odd and even entries lean opposite ways, which makes the zigzag.
        t.localPosition({0, s * float(i) - s / 2, 0});
        t.localEulerAngles({0, 0, i % 2 == 1 ? tilt : -tilt});
    }
}

void SpringBridge::OnExit(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_Left = false;
    if (other.entity().CompareTag(TagName::_RightWheel)) m_Right = false;
}

// Runs on stay rather than enter, so a bus that reaches speed 10 after both wheels have arrived is
// still thrown.
void SpringBridge::OnStay(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_Left = true;
    if (other.entity().CompareTag(TagName::_RightWheel)) m_Right = true;
    if (!m_Left || !m_Right) return;
    Bus* bus = Mgr_Exp::SceneBus();
    M_Bus = bus;
    if (!bus || !bus->body()) return;
    // Launch sets SystemControl, so further stay events fail here until the player has the bus
    // back.
    if (bus->_BusState() != Bus::BusState::Forword || bus->_ControlState() != Bus::ControlState::PlayerControl) return;
    if (bus->body()->velocity().x < 10) return;
    Launch(*bus);
}

void SpringBridge::Launch(Bus& bus) {
    bus._ControlState(Bus::ControlState::SystemControl);
    Rigidbody2D& body = *bus.body();
    // Levelled before the rotation is frozen, so the bus flies upright.
    bus.transform().localEulerAngles({0, 0, 0});
    body.freezeRotation(true);
    bus.SettingJointSus({0.7f, 10, 90});
    body.AddForce({float(_RightForce), float(_UpForce)});
    App::MgrAudio().Play("spring_release", false, 1, 1);
    m_Left = m_Right = false;
    Ref<Bus> held(bus);
    MgrTool& tool = App::MgrTool();
    // Both callbacks are tied to the bus's entity, not the board's, so giving the bus back does
    // not hang on the board.
    tool.YieldMethod(bus.entity(), 0.5f, [held] {
        if (!held) return;
        if (Rigidbody2D* b = held->body()) b->freezeRotation(false);
        held->_ControlState(Bus::ControlState::PlayerControl);
    });
    SurpriseSeated(bus);
    tool.YieldMethod(bus.entity(), 2, [held] {
        if (!held) return;
        held->CheckBusState();
        held->RestoreJointSus();
    });
}

}  // namespace sr
