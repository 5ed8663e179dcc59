/*
 * Handles the one impact of a snowball that is not pooled. OnCollisionEnter2D() freezes the ball
 * through Stop(), plays the smash and spawns the burst effect, with the details depending on what
 * was hit. Both kinds of impact then share one delayed call to Done(), which destroys the entity.
 * m_hit separates the fall from the time after the impact.
 */
#include "game/events/weather/SnowBall.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/weather/SnowSmash.h"

namespace sr {

SR_COMPONENT(SnowBall);

void SnowBall::Reflect(Fields& f) {
    f("_PSE", _PSE);
    f("_Visible", _Visible);
    f("_isRestore", _isRestore);
    f.state("m_Collider", m_Collider);
    f.state("m_SpriteR", m_SpriteR);
    f.state("m_hit", m_hit);
    f.method("InitSnowPar", &SnowBall::InitSnowPar);
    f.method("Rest", &SnowBall::Rest);
    if (!_PSE.empty()) f.places("Prefabs/" + _PSE);
    SnowSmash::Needs(f);
}

void SnowBall::Start() {
    m_Collider = Ref<Collider2D>(GetComponent<Collider2D>());
    m_SpriteR = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    if (auto* body = GetComponent<Rigidbody2D>()) body->isKinematic(false);
}

void SnowBall::OnCollisionEnter2D(const Collision2D& other) {
    // Contacts after the first are ignored; otherwise each would add another burst and another
    // delayed Done().
    if (m_hit || !other.entity) return;
    if (other.entity->CompareTag(TagName::_Bus)) {
        Stop();
        SnowSmash::Play();
        InitSnowPar();
        if (Bus* bus = Mgr_Exp::SceneBus()) bus->RandomPlayDinoState(true);
    } else if (other.entity->CompareTag(TagName::_Land)) {
        bool heard = SnowSmash::Seen(_Visible);
        Stop();
        if (heard) SnowSmash::Play();
        InitSnowPar();
    } else {
        // Hitting anything else leaves m_hit false and starts no timer, so the ball can still
        // burst on the bus or the ground later.
        return;
    }
    // The ball may be destroyed within that second, for example with its scene, so the callback
    // holds a Ref and tests it first.
    Ref<SnowBall> self(*this);
    App::MgrTool().YieldMethod(entity(), 1.f, [self] {
        if (self) self->Done();
    });
}

void SnowBall::Stop() {
    m_hit = true;
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->isKinematic(true);
        // Becoming kinematic ends the pull of gravity but not the motion the body already has, so
        // the velocity is cleared as well.
        body->velocity({0, 0});
    }
    if (m_Collider) m_Collider->enabled(false);
}

void SnowBall::Done() {
    m_hit = false;
    _isRestore = true;
    Destroy(&entity());
}

void SnowBall::InitSnowPar() {
    if (_PSE.empty()) return;
    // The effect is created at the ball's position and not as its child, and its 0.6 s count from
    // its own creation, so it doesn't depend on the ball's lifetime.
    App::MgrPrefab().Create(_PSE, transform().position(), [](Entity& go) { Destroy(&go, 0.6f); }, PrefabFrom::Auto);
}

void SnowBall::Rest() {
    if (auto* body = GetComponent<Rigidbody2D>()) body->isKinematic(false);
    if (m_Collider) m_Collider->enabled(true);
    if (m_SpriteR) m_SpriteR->enabled(true);
    _isRestore = false;
}

}  // namespace sr
