/*
 * Carries a balloon from its post to the bus and away again. OnBusTouch draws once whether the
 * balloon is taken or merely comes loose, while OnTap and BalloomExplosion both go through LetGo
 * and HideLater, the second after a short random wait. The balloon lift is shared through
 * m_Exp->_LiftUp, so one balloon starts it for the rest.
 */
#include "game/events/traffic/QiQiu.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UIEventListener.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(QiQiu);

void QiQiu::Reflect(Fields& f) {
    f("_QiQiu", _QiQiu);
    f("_QiQiuAni", _QiQiuAni);
    f.state("m_Exp", m_Exp);
    f.state("m_HingeJoint", m_HingeJoint);
    f.state("m_Taken", m_Taken);
    f.method("BalloomExplosion", &QiQiu::BalloomExplosion);
    MgrAudio::Plays(f, {"balloon_fly", "ballon_break"});
}

void QiQiu::Start() {
    if (Mgr_Exp* exp = Mgr_Exp::Current()) m_Exp = *exp;
    m_HingeJoint = GetComponent<HingeJoint2D>();
    if (_QiQiuAni) _QiQiuAni->enabled(false);
    if (!_QiQiu) return;
    Collider2DEvent::Get(*_QiQiu).Event_TriggerEnter2D.Add(
        *this, [this](Entity&, Collider2D& other) { OnBusTouch(other); });
    UIEventListener::Get(*_QiQiu)->onClick.Add(*this, [this](Entity&) { OnTap(); });
}

void QiQiu::OnBusTouch(Collider2D& other) {
    if (m_Taken || !other.entity().CompareTag(TagName::_Bus)) return;
    Bus* bus = other.entity().GetComponentInParent<Bus>();
    if (!bus) return;
    // Set before the draw, so a balloon that stays behind gets no second chance when the bus comes
    // back.
    m_Taken = true;
    App::MgrAudio().Play("balloon_fly", false, 1, 1);
    auto* rb = GetComponent<Rigidbody2D>();
    // A draw of 0.85 leaves the balloon swaying loose; 0.4 goes on to the bus.
    if (Random::value() > 0.7f) {
        if (rb) rb->isKinematic(false);
        return;
    }
    if (!bus->_QiQiuPos) return;
    if (m_HingeJoint) m_HingeJoint->enabled(false);  // tied to the bus now, not to its post
    // Keeping the world position avoids a jump; the tween then brings the balloon to the mount's
    // origin in one second.
    transform().SetParent(&bus->_QiQiuPos->transform(), true);
    TweenPosition::Begin(entity(), 1, {0, 0, 0});
    // Later balloons find _LiftUp set and join without calling BusLiftUp again.
    if (m_Exp && !m_Exp->_LiftUp) {
        m_Exp->_LiftUp = true;
        bus->BusLiftUp();
        SurpriseSeated();
        Ref<Bus> b(*bus);
        App::MgrTool().YieldMethod(entity(), 2, [b] {
            if (b) b->CheckBusState();
        });
    }
}

void QiQiu::LetGo() {
    if (m_HingeJoint) m_HingeJoint->enabled(false);
    // A tween still running would keep pulling the balloon towards its target.
    if (auto* tp = GetComponent<TweenPosition>()) tp->enabled(false);
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->isKinematic(false);
    transform().SetParent(nullptr, true);
}

void QiQiu::HideLater() {
    Ref<Entity> part = _QiQiu;
    App::MgrTool().YieldMethod(entity(), 2, [part] {
        if (part) part->SetActive(false);
    });
}

void QiQiu::OnTap() {
    if (_QiQiuAni) {
        _QiQiuAni->enabled(true);
        _QiQiuAni->Play("Balloom 1");
    }
    LetGo();
    App::MgrAudio().Play("balloon_fly", false, 1, 1);
    HideLater();
    if (_QiQiu) UIEventListener::Get(*_QiQiu)->onClick.Clear();
}

void QiQiu::BalloomExplosion() {
    // Taps are dropped first, so one during the wait cannot start a second release.
    if (_QiQiu) UIEventListener::Get(*_QiQiu)->onClick.Clear();
    Ref<QiQiu> self(*this);
    // Each balloon draws its own delay from 0.1 to 0.5 s, so several told to pop together go off
    // at different moments.
    App::MgrTool().YieldMethod(entity(), Random::Range(0.1f, 0.5f), [self] {
        if (!self) return;
        if (self->_QiQiuAni) {
            self->_QiQiuAni->enabled(true);
            self->_QiQiuAni->Play("Balloom 1");
        }
        App::MgrAudio().MultPlay("ballon_break", 1, 1);
        if (auto* rb = self->GetComponent<Rigidbody2D>()) rb->freezeRotation(true);
        self->LetGo();
        self->HideLater();
    });
}

}  // namespace sr
