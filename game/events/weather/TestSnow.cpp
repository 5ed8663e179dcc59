/*
 * Runs the cycle of a reusable snowball. While m_falling is set, the first hit on the bus or the
 * ground hides and freezes the ball, shows its particles and sets m_restoreAt. Update() waits for
 * that time and then sets _isRestore, the flag by which a dropper finds a free ball. Rest() undoes
 * all of this for the next fall, and Make() adds new balls to the dropper's pool.
 */
#include "game/events/weather/TestSnow.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/events/weather/SnowSmash.h"

namespace sr {

SR_COMPONENT(TestSnow);

void TestSnow::Reflect(Fields& f) {
    f("_SnowParticle", _SnowParticle);
    f("_Visible", _Visible);
    f("_isRestore", _isRestore);
    f.state("m_Co", m_Co);
    f.state("m_Sprite", m_Sprite);
    f.method("Rest", &TestSnow::Rest);
    SnowSmash::Needs(f);
}

// Looks the components up only while they are missing. Rest() and the collision handler call it
// too, so neither depends on Start() having run.
void TestSnow::Take() {
    if (!m_Co) m_Co = Ref<Collider2D>(GetComponent<Collider2D>());
    if (!m_Sprite) m_Sprite = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
}

void TestSnow::Start() { Take(); }

void TestSnow::OnCollisionEnter2D(const Collision2D& other) {
    if (!m_falling || !other.entity) return;
    // Tested before m_falling is cleared, so touching something else doesn't use up the one impact
    // of this fall.
    if (!other.entity->CompareTag(TagName::_Bus) && !other.entity->CompareTag(TagName::_Land)) return;
    m_falling = false;
    Take();
    bool heard = SnowSmash::Seen(_Visible);  // before the picture goes
    if (m_Co) m_Co->enabled(false);
    if (m_Sprite) m_Sprite->enabled(false);
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->isKinematic(true);
        body->velocity({0, 0});
    }
    if (_SnowParticle) {
        _SnowParticle->SetActive(true);
        if (auto* ps = _SnowParticle->GetComponentInChildren<ParticleSystem>()) ps->Play();
    }
    if (heard) SnowSmash::Play();
    // An impact at game time 12.0 sets 13.0, and the first Update() at or after 13.0 frees the
    // ball.
    m_restoreAt = Time::timeD() + 1;
}

void TestSnow::Update() {
    if (m_restoreAt < 0 || Time::timeD() < m_restoreAt) return;
    m_restoreAt = -1;
    if (_SnowParticle) _SnowParticle->SetActive(false);
    _isRestore = true;
}

void TestSnow::Rest() {
    Take();
    // Drops any pending end of burst; otherwise Update() would mark the ball free in the middle of
    // its new fall.
    m_restoreAt = -1;
    if (_SnowParticle) _SnowParticle->SetActive(false);
    _isRestore = false;
    m_falling = true;
    if (m_Co) m_Co->enabled(true);
    if (m_Sprite) m_Sprite->enabled(true);
    if (auto* body = GetComponent<Rigidbody2D>()) body->isKinematic(false);
}

void TestSnow::Make(Component& dropper, const std::string& snowTemplate,
                    std::function<std::vector<Ref<TestSnow>>*()> pool, std::function<void(Entity&)> place) {
    Ref<Component> owner(dropper);
    App::MgrPrefab().Create(
        &dropper.entity(), snowTemplate,
        [owner, pool, place, snowTemplate](Entity& go) {
            // Runs even when the dropper is gone, so `place` must not reach into the dropper; it
            // should use only values it has captured by copy.
            place(go);
            auto* snow = go.GetComponent<TestSnow>();
            if (!snow) Log::Error("The snowball template " + snowTemplate + " has no TestSnow");
            // pool() is called only after the owner test, because the list it returns may be a
            // member of the dropper and would be gone with it.
            if (owner && snow) pool()->push_back(Ref<TestSnow>(snow));
        },
        PrefabFrom::Auto);
}

}  // namespace sr
