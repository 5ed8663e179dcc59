/*
 * Switches a light with the bus's presence in the trigger. Start looks up the tweens once, the
 * enter handler restarts them, and m_OpenLight pairs that entry with the exit that puts the first
 * light out.
 */
#include "game/events/bridges/LightHouse.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenAlpha.h"
#include "game/common/TagName.h"

namespace sr {

SR_COMPONENT(LightHouse);

void LightHouse::Reflect(Fields& f) {
    f("_Light01", _Light01);
    f("_Light02", _Light02);
    f.state("m_OpenLight", m_OpenLight);
}

void LightHouse::Start() {
    m_Light01 = _Light01 ? _Light01->GetComponent<TweenAlpha>() : nullptr;
    m_Light02 = _Light02 ? _Light02->GetComponent<TweenAlpha>() : nullptr;
    if (_Light01) _Light01->SetActive(false);
}

void LightHouse::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    if (_Light01) _Light01->SetActive(true);
    m_OpenLight = true;
    for (auto& tween : {m_Light01, m_Light02}) {
        if (!tween) continue;
        // Rewinding first makes a second visit play the fade from its start rather than from where
        // the last one ended.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void LightHouse::OnTriggerExit2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus) || !m_OpenLight) return;
    if (_Light01) _Light01->SetActive(false);
    m_OpenLight = false;
}

}  // namespace sr
