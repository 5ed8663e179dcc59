/*
 * Makes balls fall at random spots while the bus is in the trigger. Entry starts a repeating call
 * of Rain() and exit cancels it. Each call asks DropPool::Draw what to do with m_OceanList: wake
 * an inactive ball, create a new one, or drop nothing this time. New balls join the list once they
 * have been created, so later calls can use them again.
 */
#include "game/events/weather/OceanRain.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenAlpha.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/events/DropPool.h"

namespace sr {

SR_COMPONENT(OceanRain);

void OceanRain::Reflect(Fields& f) {
    f("_Oceans", _Oceans);
    f.state("m", m);
    f.state("m_isInstance", m_isInstance);
    f.state("m_OceanList", m_OceanList);
    // Registered under the same string that InvokeRepeating and CancelInvoke use; a rename has to
    // change all of them together.
    f.method("Rain", &OceanRain::Rain);
    for (const std::string& t : _Oceans) f.places("Prefabs/" + t);
}

void OceanRain::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    // Cancelling first keeps a second entry from stacking another repeat on top of the running
    // one.
    CancelInvoke("Rain");
    InvokeRepeating("Rain", 0.1f, 0.5f);
}

void OceanRain::OnTriggerExit2D(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_Bus)) CancelInvoke("Rain");
}

void OceanRain::Rain() {
    if (_Oceans.empty()) {
        Log::Warning("OceanRain " + entity().name + ": no _Oceans, no balls fall");
        CancelInvoke("Rain");
        return;
    }
    // The upper bound is exclusive, so the factor is -3 to 3 and x is one of -12, -8, -4, 0, 4, 8,
    // 12.
    Vec3 at{4.f * float(Random::Range(-3, 4)), 0, 0};
    Entity* ball = nullptr;
    switch (DropPool::Draw(m_OceanList, m_isInstance, [](Entity& e) { return !e.activeSelf(); }, ball)) {
        case DropPool::Reuse:
            ball->SetActive(true);
            if (auto* body = ball->GetComponent<Rigidbody2D>()) body->isKinematic(false);
            TweenAlpha::Begin(*ball, 0.1f, 1);
            ball->transform().localPosition(at);
            return;
        case DropPool::Make: {
            // Wrapped before use, not after the increment: with three templates the index runs 0,
            // 1, 2, then 3 % 3 = 0, and it stays in range even if the list has become shorter.
            m = m % int32_t(_Oceans.size());
            Ref<OceanRain> self(*this);
            App::MgrPrefab().Create(
                &entity(), _Oceans[size_t(m)], at,
                [self](Entity& go) {
                    if (self) self->m_OceanList.push_back(Ref<Entity>(go));
                },
                PrefabFrom::Auto);
            ++m;
            return;
        }
        case DropPool::Skip:
        case DropPool::Full: return;
    }
}

}  // namespace sr
