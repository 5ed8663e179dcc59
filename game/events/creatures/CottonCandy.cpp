/*
 * Turns collisions with the bus into either a bounce or a burst. OnHit counts the hits and picks
 * the outcome; a burst sets m_Rest and disables the collider, so the bus can drive through. The
 * creature's own invisible event then calls Reset, but only after a burst. A creature hit once and
 * left behind keeps its count, so its next hit bursts it.
 */
#include "game/events/creatures/CottonCandy.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrData.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(CottonCandy);

void CottonCandy::Reflect(Fields& f) {
    f.state("m_CottonCandyState", m_CottonCandyState);
    f("_CottonCandyRobotePs", _CottonCandyRobotePs);
    f("_CottonCandy", _CottonCandy);
    f("_AddForce", _AddForce);
    f.state("m_CottonCandyCo", m_CottonCandyCo);
    f.state("m_Rest", m_Rest);
    f.state("m_HitCount", m_HitCount);
    f.state("m_CottonCandySkeletonAni", m_CottonCandySkeletonAni);
    f.method("Init", &CottonCandy::Init);
    f.method("HitAni", &CottonCandy::HitAni);
    f.method("HitDissipate", &CottonCandy::HitDissipate);
    f.method("Reset", &CottonCandy::Reset);
    MgrAudio::Plays(f, {"stone_hit", "monkeys_slide_down"});
}

// Setting the current state again does nothing, so a repeated Init does not restart the idle
// animation.
void CottonCandy::_CottonCandyState(CottonCandyState v) {
    if (v == m_CottonCandyState) return;
    m_CottonCandyState = v;
    if (v == CottonCandyState::Idle && m_CottonCandySkeletonAni) m_CottonCandySkeletonAni->SetAnimation(0, "huxi", true);
}

void CottonCandy::Start() {
    Init();
    if (!_CottonCandy) {
        Log::Error("CottonCandy " + entity().name + ": no _CottonCandy");
        return;
    }
    Collider2DEvent::Get(*_CottonCandy).Event_ColliderEnter2D.Add(*this, [this](Entity&, const Collision2D& c) { OnHit(c); });
    VisibleEvent::Get(*_CottonCandy).Event_BecameInvisible.Add(*this, [this] {
        if (m_Rest) Reset();
    });
}

// The skeleton must be looked up before the state is set, because entering Idle plays the
// animation on it.
void CottonCandy::Init() {
    if (_CottonCandy) {
        m_CottonCandyCo = Ref<Collider2D>(_CottonCandy->GetComponent<Collider2D>());
        m_CottonCandySkeletonAni = Ref<SkeletonAnimation>(_CottonCandy->GetComponent<SkeletonAnimation>());
    }
    _CottonCandyState(CottonCandyState::Idle);
}

void CottonCandy::OnHit(const Collision2D& other) {
    if (!other.entity || !other.entity->CompareTag(TagName::_Bus)) return;
    // Hits while resting still count and sound, but go no further.
    ++m_HitCount;
    App::MgrAudio().MultPlay("stone_hit", 1, 1);
    if (m_Rest) return;
    // A first hit from the left leaves this false and bounces the bus. A first hit from the right
    // sets it below, and a second hit from either side starts with it true.
    bool burst = m_HitCount >= 2;
    if (m_HitCount == 1) {
        m_CottonCandyState = CottonCandyState::Hit;
        float d = other.entity->transform().position().x - _CottonCandy->transform().position().x;
        if (d <= 0) {
            HitAni();
            // With the default _AddForce of 10 this is 100000, or 110000 for bus 4, applied to the
            // left, back the way the bus came.
            float force = _AddForce * (App::MgrData()._Bus._ID == 4 ? 11000.f : 10000.f);
            if (other.rigidbody) other.rigidbody->AddForce({-force, 0});
        } else {
            burst = true;
        }
    }
    if (!burst) return;
    m_Rest = true;
    if (m_CottonCandyCo) m_CottonCandyCo->enabled(false);
    HitDissipate();
}

// The hit animation plays once, and the queued loop takes over when it ends, so the creature does
// not freeze on the last frame.
void CottonCandy::HitAni() {
    if (!m_CottonCandySkeletonAni) return;
    m_CottonCandySkeletonAni->SetAnimation(0, "2", false);
    m_CottonCandySkeletonAni->AddAnimation(0, "huxi", true, 0);
}

void CottonCandy::HitDissipate() {
    // Stops new floss only; particles already in the air live out their time. Reset turns emission
    // back on at 2.
    if (_CottonCandyRobotePs) _CottonCandyRobotePs->emissionRate = 0;
    App::MgrAudio().Play("monkeys_slide_down", false, 1, 1);
    if (m_CottonCandySkeletonAni) m_CottonCandySkeletonAni->SetAnimation(0, "sankai", false);
    if (Bus* bus = Mgr_Exp::SceneBus()) bus->RandomPlayDinoState(true);
}

// Undoes the burst: with the count at 0, the next hit from the left bounces the bus again.
void CottonCandy::Reset() {
    m_HitCount = 0;
    if (m_CottonCandyCo) m_CottonCandyCo->enabled(true);
    if (_CottonCandyRobotePs) _CottonCandyRobotePs->emissionRate = 2;
    if (m_CottonCandySkeletonAni) m_CottonCandySkeletonAni->SetAnimation(0, "huxi", true);
    m_Rest = false;
}

}  // namespace sr
