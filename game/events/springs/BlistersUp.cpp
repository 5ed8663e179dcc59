/*
 * Carries the bus up a column of bubbles and fades the bubble sound with visibility. OnEnter waits
 * for both wheels, straightens the bus and schedules LiftStart, which takes control away and
 * repeats BusUp until OnExit sees both wheels out and calls Release. m_Up marks the time in which
 * the column holds the bus. The sound runs apart from this, on two timers that replace each other.
 */
#include "game/events/springs/BlistersUp.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(BlistersUp);

namespace {
constexpr const char* kBubbles = "water-bubble_loop";
}

void BlistersUp::Reflect(Fields& f) {
    f("_Trigger", _Trigger);
    f("_Visible", _Visible);
    f("_CloudAnis", _CloudAnis);
    f.state("m_Bus", m_Bus);
    f.state("m_UpSpeed", m_UpSpeed);
    f.state("m_Left", m_Left);
    f.state("m_Right", m_Right);
    f.state("m_Up", m_Up);
    f.state("m_Volume", m_Volume);
    f.method("BusUp", &BlistersUp::BusUp);
    f.method("AddAudio", &BlistersUp::AddAudio);
    f.method("SubtractAudio", &BlistersUp::SubtractAudio);
    MgrAudio::Plays(f, {kBubbles, "soft_falling_down"});
}

void BlistersUp::Start() {
    // May find no bus yet; OnEnter looks again.
    m_Bus = Mgr_Exp::SceneBus();
    if (!_Trigger) {
        Log::Error("BlistersUp \"" + entity().name + "\": no _Trigger; the bubbles lift nothing");
        return;
    }
    auto& column = Collider2DEvent::Get(*_Trigger);
    column.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) { OnEnter(other); });
    column.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) { OnExit(other); });
    if (_Visible) {
        auto& seen = VisibleEvent::Get(*_Visible);
        seen.Event_BecameInvisible.Add(*this, [this] {
            // Each handler cancels the opposite fade first, or the two timers would pull m_Volume
            // both ways at once.
            CancelInvoke("AddAudio");
            InvokeRepeating("SubtractAudio", 0, Time::fixedDeltaTime());
        });
        seen.Event_BecameVisible.Add(*this, [this] {
            CancelInvoke("SubtractAudio");
            InvokeRepeating("AddAudio", 0, Time::fixedDeltaTime());
        });
    }
}

void BlistersUp::OnEnter(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_Left = true;
    else if (other.entity().CompareTag(TagName::_RightWheel)) m_Right = true;
    else return;
    // While the bus is held, a wheel that slips out and back in must not start a second lift.
    if (!m_Left || !m_Right || m_Up) return;
    if (!m_Bus) m_Bus = Mgr_Exp::SceneBus();
    if (!m_Bus || !m_Bus->body()) return;
    for (const Ref<Animator>& a : _CloudAnis)
        if (a) a->Play("Idle");
    // Upright: turned back by its own lean, the short way round.
    float e = Repeat(m_Bus->transform().eulerAngles().z, 360.f);
    // Maps the angle to the range from -180 to 180. A lean of 350 becomes -10, so the bus turns by
    // +10 instead of by -350; a lean of 30 turns by -30.
    if (e > 180) e -= 360;
    Tween::RotateBy(m_Bus->entity(), {0, 0, -e}, 0.5f);
    Rigidbody2D& body = *m_Bus->body();
    // Stops the sideways drift that could carry the bus out of the column, and leaves its vertical
    // speed until the lift begins.
    body.velocity({0, body.velocity().y});
    Ref<BlistersUp> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.1f, [self] {
        if (self) self->LiftStart();
    });
}

void BlistersUp::LiftStart() {
    if (!m_Bus || !m_Bus->body()) return;
    // Both wheels already out again (a bus that only brushed the column): nothing to lift.
    if (!m_Left && !m_Right) return;
    // Release acts only when this is set, so it goes with the control and rotation locks taken
    // below.
    m_Up = true;
    m_Bus->_ControlState(Bus::ControlState::LostControl);
    m_Bus->body()->freezeRotation(true);
    m_Bus->_BusState(Bus::BusState::Idle);
    m_Bus->RandomPlayDinoState(false);
    InvokeRepeating("BusUp", 0, Time::fixedDeltaTime());
}

void BlistersUp::BusUp() {
    // Written anew at each fixed step, so gravity cannot slow the climb and sideways speed stays
    // at zero.
    if (m_Bus && m_Bus->body()) m_Bus->body()->velocity({0, m_UpSpeed});
}

void BlistersUp::OnExit(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_LeftWheel)) m_Left = false;
    else if (other.entity().CompareTag(TagName::_RightWheel)) m_Right = false;
    else return;
    // One wheel still inside keeps the lift going; the bus is let go only when both are out.
    if (m_Up && !m_Left && !m_Right) Release();
}

void BlistersUp::Release() {
    m_Up = false;
    // The timer must end here, or it would go on overwriting the bus's speed after the player has
    // control again.
    CancelInvoke("BusUp");
    if (m_Bus) {
        if (Rigidbody2D* body = m_Bus->body()) body->freezeRotation(false);
        m_Bus->_ControlState(Bus::ControlState::PlayerControl);
    }
    App::MgrAudio().Play("soft_falling_down", false, 1, 1);
}

void BlistersUp::OnDestroy() {
    // A column that goes (the scene ends) while it holds the bus lets go of it.
    if (m_Up && m_Bus && !m_Bus->destroyed()) {
        // Undoes the same two locks as Release but plays no sound. The bus may have been destroyed
        // first, which the condition above rules out.
        if (Rigidbody2D* body = m_Bus->body()) body->freezeRotation(false);
        m_Bus->_ControlState(Bus::ControlState::PlayerControl);
    }
}

void BlistersUp::AddAudio() {
    // Play supplies the source whose volume is set, so it is called on each step. From silence the
    // volume takes about 20 steps to reach 1, which is 0.4 s at a step of 0.02 s.
    if (AudioSource* s = App::MgrAudio().Play(kBubbles, true, 1, 1)) s->volume = m_Volume;
    m_Volume = std::min(m_Volume + 0.05f, 1.f);
}

void BlistersUp::SubtractAudio() {
    if (AudioSource* s = App::MgrAudio().Play(kBubbles, true, 1, 1)) s->volume = m_Volume;
    // Held at zero, since the timer keeps running after the fade is complete. Starting from the
    // current m_Volume lets a fade that is interrupted turn round without a jump.
    m_Volume = m_Volume - 0.05f > 0 ? m_Volume - 0.05f : 0;
}

}  // namespace sr
