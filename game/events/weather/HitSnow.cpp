/*
 * Holds a lump of snow still by making its body kinematic, releases it through a delayed call
 * after it becomes visible, and ends it on the first hit by the bus. m_Open links the two halves:
 * once the hit clears it, neither a late release nor another collision has an effect.
 */
#include "game/events/weather/HitSnow.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/events/weather/SnowSmash.h"

namespace sr {

SR_COMPONENT(HitSnow);

void HitSnow::Reflect(Fields& f) {
    f("_PSE", _PSE);
    f.state("m_Spriter", m_Spriter);
    f.state("m_Collider", m_Collider);
    f.state("m_Open", m_Open);
    if (!_PSE.empty()) f.places("Prefabs/" + _PSE);
    SnowSmash::Needs(f);
}

void HitSnow::Start() {
    m_Spriter = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    m_Collider = Ref<Collider2D>(GetComponent<Collider2D>());
    if (auto* body = GetComponent<Rigidbody2D>()) body->isKinematic(true);
    VisibleEvent::Get(entity()).Event_BecameVisible.Add(*this, [this] {
        // The delayed call holds a Ref instead of a bare this, since the lump may be destroyed
        // during the 0.2 s.
        Ref<HitSnow> self(*this);
        App::MgrTool().YieldMethod(entity(), 0.2f, [self] {
            if (!self || !self->m_Open) return;
            if (auto* body = self->GetComponent<Rigidbody2D>()) body->isKinematic(false);
        });
    });
}

void HitSnow::OnCollisionEnter2D(const Collision2D& other) {
    if (!m_Open || !other.entity || !other.entity->CompareTag(TagName::_Bus)) return;
    if (SnowSmash::Seen(entity())) SnowSmash::Play();
    // The entity itself must last another second because the effect is created under it, so the
    // lump is only hidden and its collider made a trigger that no longer blocks the bus.
    if (m_Spriter) m_Spriter->enabled(false);
    if (m_Collider) m_Collider->SetTrigger(true);
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->isKinematic(true);
        body->velocity({0, 0});
    }
    m_Open = false;
    if (!_PSE.empty()) App::MgrPrefab().Create(&entity(), _PSE, Vec3{}, [](Entity&) {}, PrefabFrom::Auto);
    Ref<HitSnow> self(*this);
    App::MgrTool().YieldMethod(entity(), 1.f, [self] {
        if (self) Destroy(&self->entity());
    });
}

}  // namespace sr
