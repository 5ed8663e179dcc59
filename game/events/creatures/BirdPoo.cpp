/*
 * Plays a one-time gag in a chain of callbacks. The bus entering the trigger starts the bird's
 * take-off tween, the end of that tween calls ThowBirdPoo, and three delayed calls then handle the
 * reaction, the fading and the clean-up. Start looks up the animator and tween before it hooks up
 * the trigger, as the trigger handler uses both.
 */
#include "game/events/creatures/BirdPoo.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(BirdPoo);

void BirdPoo::Reflect(Fields& f) {
    f("_Bird", _Bird);
    f("_Trigger", _Trigger);
    f("_BirdPoo", _BirdPoo);
    f("_Target", _Target);
    f("_BirdPoos", _BirdPoos);
    f.state("m_BirdAni", m_BirdAni);
    f.state("m_BirdTP", m_BirdTP);
    f.method("ThowBirdPoo", &BirdPoo::ThowBirdPoo);
    MgrAudio::Plays(f, {"wing_flaps", "spit"});
}

void BirdPoo::Start() {
    if (_Bird) {
        m_BirdAni = Ref<Animator>(_Bird->GetComponent<Animator>());
        m_BirdTP = Ref<TweenPosition>(_Bird->GetComponent<TweenPosition>());
        // The mess falls at the end of the take-off.
        if (m_BirdTP) m_BirdTP->onFinished.Add(*this, [this] {
            // ThowBirdPoo later starts another position tween on the same bird; the flag keeps the
            // end of that flight from dropping a second mess.
            if (m_tookOff) return;
            m_tookOff = true;
            ThowBirdPoo();
        });
    }
    InitTriggerEvent();
}

void BirdPoo::InitTriggerEvent() {
    if (!_Trigger) return;
    Collider2DEvent::Get(*_Trigger).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus) || !_Trigger) return;
        App::MgrAudio().Play("wing_flaps", false, 1, 1);
        if (m_BirdAni) m_BirdAni->Play("Bird_Up");
        if (m_BirdTP) {
            m_BirdTP->enabled(true);
            m_BirdTP->ResetToBeginning();
            m_BirdTP->PlayForward();
        }
        // Removing the trigger makes the gag happen once. The reference is cleared at once, so a
        // further enter event that still arrives fails the test at the top of this handler.
        Destroy(_Trigger.get());
        _Trigger = nullptr;
    });
}

void BirdPoo::ThowBirdPoo() {
    App::MgrAudio().Play("spit", false, 1, 1);
    if (_BirdPoo) {
        _BirdPoo->SetActive(true);
        // Parented to the camera first, so that the tween's end point (0, 0, 10) is relative to
        // the view and the mess stays there while the camera moves.
        if (Camera* cam = Camera::main()) _BirdPoo->transform().SetParent(&cam->transform());
        _BirdPoo->transform().localScale({2, 2, 2});
        TweenPosition::Begin(*_BirdPoo, 0.5f, {0, 0, 10});
    }
    Ref<BirdPoo> self(*this);
    // Delays count from the throw. The mess lands at 0.5 s, when the bird starts its 2 s flight
    // and ends it at 2.5 s; the pieces fade from 1 s to 2 s; both are switched off at 3 s, after
    // everything has finished. Each callback tests `self` because the component may be gone by
    // then.
    App::MgrTool().YieldMethod(entity(), 0.5f, [self] {
        if (!self) return;
        if (Bus* bus = Mgr_Exp::SceneBus()) bus->RandomPlayDinoState(true);
        if (self->_Bird && self->_Target)
            TweenPosition::Begin(*self->_Bird, 2, self->_Target->transform().position(), true);
    });
    App::MgrTool().YieldMethod(entity(), 1, [self] {
        if (!self) return;
        for (const Ref<Entity>& piece : self->_BirdPoos)
            if (piece) TweenAlpha::Begin(*piece, 1, 0);
    });
    App::MgrTool().YieldMethod(entity(), 3, [self] {
        if (!self) return;
        if (self->_Bird) self->_Bird->SetActive(false);
        if (self->_BirdPoo) self->_BirdPoo->SetActive(false);
    });
}

}  // namespace sr
