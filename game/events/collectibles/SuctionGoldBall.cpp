/*
 * Catches stars, counts them and ends in one flight. The trigger handler gives a star this entity
 * as its target; the star then flies by itself and on arrival raises GoldNum and calls ShowStar.
 * From 9 stars a timer or a click leads to GoldBallUp, with `m_Over` ensuring that just one of
 * them does. The flight is shared out between the physics body, a shrinking tween and FollowGold,
 * which drags the sparkles along until the timer at 2.5 s stops it.
 */
#include "game/events/collectibles/SuctionGoldBall.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/events/collectibles/Gold.h"

namespace sr {

SR_COMPONENT(SuctionGoldBall);

void SuctionGoldBall::Reflect(Fields& f) {
    f("_Trigger", _Trigger);
    f("_StarsPsPre", _StarsPsPre);
    f("_StarsPsPre_1", _StarsPsPre_1);
    f("_StarsPsPos", _StarsPsPos);
    f("_Stars", _Stars);
    f("GoldNum", GoldNum);
    f("_AddForce", _AddForce);
    f.state("m_Over", m_Over);
    f.state("m_OnClick", m_OnClick);
    f.method("FollowGold", &SuctionGoldBall::FollowGold);
    if (!_StarsPsPre.empty()) f.places("Prefabs/" + _StarsPsPre);
    if (!_StarsPsPre_1.empty()) f.places("Prefabs/" + _StarsPsPre_1);
    MgrAudio::Plays(f, {"coin", "sfx_coinCollect"});
}

void SuctionGoldBall::Start() {
    UIEventListener::Get(entity())->onClick.Add(*this, [this](Entity&) { OnClick(); });
    if (!_Trigger) return;
    Collider2DEvent::Get(*_Trigger).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Star)) return;
        auto* star = other.entity().GetComponent<Gold>();
        // A star with a target is already on its way to a ball.
        if (!star || star->_Target) return;
        star->_Target = entity();
        if (auto* rb = GetComponent<Rigidbody2D>()) rb->gravityScale(1);
    });
}

void SuctionGoldBall::ShowStar() {
    auto mark = [this](size_t i) {
        if (i < _Stars.size() && _Stars[i]) _Stars[i]->SetActive(true);
    };
    if (GoldNum >= 3 && GoldNum <= 5) mark(0);
    else if (GoldNum >= 6 && GoldNum <= 8) mark(1);
    else if (GoldNum >= 9) {
        mark(2);
        TweenScale::Begin(entity(), 3, {1.5f, 1.5f, 1});
        Ref<SuctionGoldBall> self(*this);
        App::MgrTool().YieldMethod(entity(), 1.5f, [self] {
            // A tap may have sent the ball off within the 1.5 s, and a tenth star sets a second
            // timer; the first to get here wins.
            if (self && !self->m_Over) {
                self->m_Over = true;
                self->GoldBallUp();
            }
        });
    }
}

void SuctionGoldBall::Flashing() {}

void SuctionGoldBall::OnClick() {
    if (GoldNum >= 9 && !m_Over) {
        m_Over = true;
        GoldBallUp();
    } else if (GoldNum >= 1 && GoldNum <= 8 && m_OnClick) {
        GoldUp();
        // Closes the tap for 1 s, so bursts cannot pile up under fast tapping.
        m_OnClick = false;
        Ref<SuctionGoldBall> self(*this);
        App::MgrTool().YieldMethod(entity(), 1, [self] {
            if (self) self->m_OnClick = true;
        });
    }
}

void SuctionGoldBall::GoldUp() {
    if (_StarsPsPre_1.empty() || !_StarsPsPos) return;
    App::MgrPrefab().Create(_StarsPsPos.get(), _StarsPsPre_1, Vec3{}, [](Entity& burst) {
        // Used when the burst has no particle system; otherwise the particle lifetime decides when
        // it is destroyed.
        float life = 1;
        if (auto* ps = burst.GetComponentInChildren<ParticleSystem>()) {
            ps->Play();
            life = ps->startLifetime;
        }
        Destroy(&burst, life);
    }, PrefabFrom::Auto);
}

void SuctionGoldBall::GoldBallUp() {
    App::MgrAudio().Play("coin", false, 1, 1);
    auto* rb = GetComponent<Rigidbody2D>();
    if (rb) rb->freezeRotation(true);
    if (!_StarsPsPre.empty()) {
        Ref<SuctionGoldBall> self(*this);
        App::MgrPrefab().Create(_StarsPsPre, transform().position(), [self](Entity& sparkles) {
            if (!self) {
                // The ball went while the template was loading, so its follow calls could not move
                // these sparkles.
                Destroy(&sparkles);
                return;
            }
            self->m_GoldPar = sparkles;
            // Called by name: the string has to match the one bound in Reflect and the one
            // cancelled below.
            self->InvokeRepeating("FollowGold", 0, Time::fixedDeltaTime());
        }, PrefabFrom::Auto);
    }
    // One push, and then it rises as a balloon would: a single step of force under the
    // gravity its stars gave it would only let it drop back.
    if (rb) {
        rb->AddForce({0, _AddForce * 8}, ForceMode2D::Impulse);
        rb->gravityScale(-0.3f);
    }
    TweenScale::Begin(entity(), 2.5f, {0.01f, 0.01f, 1});
    Ref<SuctionGoldBall> self(*this);
    App::MgrTool().YieldMethod(entity(), 2.5f, [self] {
        if (!self) return;
        // By now the shrink has run its 2.5 s, and a kinematic body no longer answers to gravity
        // or forces.
        if (auto* body = self->GetComponent<Rigidbody2D>()) body->isKinematic(true);
        self->CancelInvoke("FollowGold");
    });
    // Far below every range, so a star still in flight only brings it to -999 and neither marks
    // nor taps respond.
    GoldNum = -1000;
}

void SuctionGoldBall::FollowGold() {
    if (m_GoldPar) m_GoldPar->transform().position(transform().position());
}

}  // namespace sr
