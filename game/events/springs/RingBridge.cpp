/*
 * Takes a bus from the player at an entry trigger, drives it round by a repeating call and hands
 * it back. Start hooks the triggers; Enter starts AccDriver once per physics step, and both Exit
 * and the timeout inside AccDriver finish in Give. `m_taken` links these: it is set by Enter,
 * cleared by Give, and tells Exit and OnDestroy whether the bus is still held. PassCenter works
 * apart from this and just turns the bar.
 */
#include "game/events/springs/RingBridge.h"

#include <cmath>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(RingBridge);

void RingBridge::Reflect(Fields& f) {
    f("_Gan", _Gan);
    f("_Center", _Center);
    f("_Left", _Left);
    f("_Right", _Right);
    f("_Ring", _Ring);
    f("_GiveUp", _GiveUp);
    f.state("m_Right", m_Right);
    f.state("m_Dir", m_Dir);
    f.state("bus", bus);
    f.state("m_InRing", m_InRing);
    // The name must match the string that InvokeRepeating and CancelInvoke use below.
    f.method("AccDriver", &RingBridge::AccDriver);
    MgrAudio::Plays(f, {"big_circle"});
}

void RingBridge::Start() {
    bus = Mgr_Exp::SceneBus();
    if (!_Left || !_Right) {
        Log::Error("RingBridge \"" + entity().name + "\": no _Left or _Right trigger; the loop takes no bus");
        return;
    }
    if (_Center)
        Collider2DEvent::Get(*_Center).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { PassCenter(o); });
    auto& left = Collider2DEvent::Get(*_Left);
    left.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { Enter(true, o); });
    left.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { Exit(true, o); });
    auto& right = Collider2DEvent::Get(*_Right);
    right.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { Enter(false, o); });
    right.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { Exit(false, o); });
    // The callback fires a second later, when this component may be gone, so it holds a Ref and
    // tests it first.
    Ref<RingBridge> self(*this);
    App::MgrTool().YieldMethod(entity(), 1, [self] {
        if (self) self->IgnoreBody();
    });
}

void RingBridge::IgnoreBody() {
    if (!bus) bus = Mgr_Exp::SceneBus();
    if (!bus) return;
    // This is the collider on the bus entity itself; wheel colliders are not looked up here, so
    // their contact with ring and bar stays.
    auto* own = bus->GetComponent<Collider2D>();
    if (!own) return;
    if (_Ring)
        if (auto* ring = _Ring->GetComponent<Collider2D>()) Physics2D::IgnoreCollision(*own, *ring);
    if (_Gan)
        for (Collider2D* c : _Gan->GetComponentsInChildren<Collider2D>()) Physics2D::IgnoreCollision(*own, *c);
}

void RingBridge::Enter(bool atLeft, Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    if (!bus) bus = Mgr_Exp::SceneBus();
    if (!bus || !bus->body()) return;
    const float vx = bus->body()->velocity().x;
    // The sign of vx separates arriving from leaving. A bus going out through `_Right` at vx = 12
    // also fires Enter(false), fails vx < 0 and is left to Exit. A bus with vx = 0 is not taken.
    if (atLeft ? !(vx > 0) : !(vx < 0)) return;
    bus->_ControlState(Bus::ControlState::SystemControl);
    bus->_BusState(Bus::BusState::RingBridge);
    bus->Weightlessness(0.1f, 0.05f, 0);
    bus->SettingJointSus({0.7f, 7, 90});
    m_Dir = atLeft ? -1 : 1;
    m_InRing = 0;
    m_taken = true;
    App::MgrTool().YieldMethod(entity(), 1, [] { App::MgrAudio().MultPlay("big_circle", 1, 1); });
    // Cancelling first keeps a single repeating call when the bus enters again while held; two
    // would press twice and count `m_InRing` at double speed.
    CancelInvoke("AccDriver");
    InvokeRepeating("AccDriver", 0, Time::fixedDeltaTime());
}

void RingBridge::AccDriver() {
    if (!bus || !bus->body()) {
        CancelInvoke("AccDriver");
        return;
    }
    Rigidbody2D& body = *bus->body();
    // The force is in the bus's own frame, so it pushes towards the wheels at any angle, upside
    // down included.
    body.AddRelativeForce({0, -300});
    const Vec2 v = body.velocity();
    // Drive stops above a speed of 20 in any direction: (12, 16) is exactly 20 and is still
    // driven, (15, 15) is about 21.2 and coasts.
    if (std::sqrt(v.x * v.x + v.y * v.y) <= 20) bus->AccRing(m_Dir);
    // Stalled (a bus that came in too slowly, or stuck on the bar): the child drives on.
    m_InRing += Time::fixedDeltaTime();
    if (m_InRing > _GiveUp) Give();
}

void RingBridge::Exit(bool atLeft, Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    // After a timeout the bus may still roll out through a trigger; `m_taken` is false by then, so
    // its motion state is not set a second time.
    if (!bus || !bus->body() || !m_taken) return;
    const float vx = bus->body()->velocity().x;
    if (atLeft ? !(vx < 0) : !(vx > 0)) return;
    Give();
}

void RingBridge::Give() {
    m_taken = false;
    CancelInvoke("AccDriver");
    if (!bus) return;
    bus->RestoreDefult();
    bus->RestoreJointSus();
    bus->_ControlState(Bus::ControlState::PlayerControl);
    TouchNum(*bus);
}

// Picks the motion state from the first touch that is down, in list order. On a screen 1000 wide,
// x = 501 gives Forword and x = 500 gives Back; with no touch down the bus idles.
void RingBridge::TouchNum(Bus& b) {
    const std::vector<Touch> touches = Gestures::touches();
    const Touch* first = nullptr;
    for (const Touch& t : touches)
        if (t.down()) {
            first = &t;
            break;
        }
    if (!first) {
        b._BusState(Bus::BusState::Idle);
        return;
    }
    b._BusState(first->position.x > float(Engine::Get().screenWidth()) / 2 ? Bus::BusState::Forword
                                                                          : Bus::BusState::Back);
}

void RingBridge::PassCenter(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    if (bus) bus->RandomPlayDinoState(true);
    if (!_Gan) return;
    const bool right = m_Right;
    Tween::RotateBy(*_Gan, {0, 0, right ? 121.6f : -121.6f}, 0.5f);
    Ref<RingBridge> self(*this);
    // The direction is captured now and flipped a second later, after the half-second turn has
    // ended, so successive passes swing the bar there and back.
    App::MgrTool().YieldMethod(entity(), 1, [self, right] {
        if (self) self->m_Right = !right;
    });
}

void RingBridge::OnDestroy() {
    // The loop going with the scene while it holds the bus: the bus is not left weightless.
    if (m_taken && bus && !bus->destroyed()) {
        bus->RestoreDefult();
        bus->RestoreJointSus();
        bus->_ControlState(Bus::ControlState::PlayerControl);
    }
}

}  // namespace sr
