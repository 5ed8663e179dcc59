/*
 * Takes one pooled star through flight, stop and release. OnEnter ends a flight through Stop and
 * adds the burst if the bus was hit; Stop starts a countdown that Update runs until the star is
 * marked free; Restore undoes Stop for the next flight. The entity stays active throughout, with
 * only its parts switched off, so Update can keep counting.
 */
#include "game/events/sky/ShootStar.h"

#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(ShootStar);

void ShootStar::Reflect(Fields& f) {
    f("_Trail", _Trail);
    f("_ShootStarPs", _ShootStarPs);
    f.state("m_isRestore", m_isRestore);
    f.state("m_Collider2D", m_Collider2D);
    f.state("m_Spriter", m_Spriter);
    f.state("m_TrailRenderer", m_TrailRenderer);
    f.state("m_Transform", m_Transform);
    f.state("m_Bus", m_Bus);
    if (!_ShootStarPs.empty()) f.places(_ShootStarPs);
    MgrAudio::Plays(f, {"whoosh-slide-swing-sweep", "magic-hit-1", "magic-hit-2", "magic-hit-3"});
}

// Taken before the first spawn's Restore, which may come in the frame the star is made.
void ShootStar::Awake() { Init(); }

// Awake, Start and Restore each call this, so whichever comes first does the lookup and the rest
// return at once.
void ShootStar::Init() {
    if (m_inited) return;
    m_inited = true;
    m_Collider2D = GetComponent<Collider2D>();
    m_Spriter = GetComponent<SpriteRenderer>();
    m_Transform = entity();
    if (_Trail) m_TrailRenderer = _Trail->GetComponent<TrailRenderer>();
    if (m_TrailRenderer) m_TrailRenderer->sortingOrder = 500;
}

void ShootStar::Start() {
    Init();
    Collider2DEvent::Get(entity()).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { OnEnter(o); });
    VisibleEvent::Get(entity()).Event_BecameVisible.Add(
        *this, [] { App::MgrAudio().MultPlay("whoosh-slide-swing-sweep", 1, 1); });
}

void ShootStar::OnEnter(Collider2D& other) {
    const bool byBus = other.entity().CompareTag(TagName::_Bus);
    if (!byBus && !other.entity().CompareTag(TagName::_ShootStarStop)) return;
    // Already stopped: a star is caught once per flight.
    if (m_Collider2D && !m_Collider2D->enabled()) return;
    // Stop disables the collider, which is what the check above reads, so touching the bus and a
    // stop collider together counts once.
    Stop();
    if (!byBus) return;
    m_Bus = Mgr_Exp::SceneBus();
    if (m_Bus) m_Bus->RandomPlayDinoState(true);
    InitExplosionEffect();
}

void ShootStar::Stop() {
    if (_Trail) _Trail->SetActive(false);
    if (m_Spriter) m_Spriter->enabled(false);
    if (m_Collider2D) m_Collider2D->enabled(false);
    if (auto* body = GetComponent<Rigidbody2D>()) {
        // Kinematic, so gravity does not pull the hidden star away from where it was caught; the
        // burst is placed at that position.
        body->isKinematic(true);
        body->velocity({0, 0});
    }
    m_freeIn = 0.4f;
}

void ShootStar::Update() {
    // Below zero means no countdown is running. With frames of 0.15 s, 0.4 goes to 0.25, 0.10 and
    // -0.05, so the star is free on the third frame, and the flag is raised just once per stop.
    if (m_freeIn < 0) return;
    m_freeIn -= Time::deltaTime();
    if (m_freeIn < 0) m_isRestore = true;
}

void ShootStar::InitExplosionEffect() {
    App::MgrAudio().RandomPlay({"magic-hit-3", "magic-hit-2", "magic-hit-1"}, false);
    if (_ShootStarPs.empty()) return;
    auto doc = Resources::LoadTemplate(_ShootStarPs);
    if (!doc) {
        Log::Warning("ShootStar: no burst template \"" + _ShootStarPs + "\"");
        return;
    }
    // Made without the star as parent: the star may be flying again after 0.4 s, while the burst
    // lasts 0.5 s and must stay where the hit was.
    auto roots = Instantiate(*doc);
    for (Entity* e : roots) {
        e->transform().position(transform().position());
        Destroy(e, 0.5f);
    }
}

void ShootStar::Restore() {
    Init();
    // Lowered before the flight starts, so the pool cannot hand out a star that is in the air.
    m_isRestore = false;
    m_freeIn = -1;
    if (m_Spriter) m_Spriter->enabled(true);
    if (m_Collider2D) m_Collider2D->enabled(true);
    // The body must be dynamic again before MeteorShower::Fly pushes it, since an impulse does not
    // move a kinematic body.
    if (auto* body = GetComponent<Rigidbody2D>()) body->isKinematic(false);
    if (_Trail) {
        // A fresh trail: not a streak back to where the star last stopped.
        if (m_TrailRenderer) m_TrailRenderer->Clear();
        _Trail->SetActive(true);
    }
}

}  // namespace sr
