/*
 * Fades a ground mark in and out, with m_Open as the gate: a hit closes it and starts IE_Hide(),
 * which opens it again after the wait.
 */
#include "game/events/weather/ShowSprite.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenAlpha.h"
#include "game/common/TagName.h"

namespace sr {

SR_COMPONENT(ShowSprite);

void ShowSprite::Reflect(Fields& f) {
    f("_ShowType", _ShowType);
    f.state("m_Open", m_Open);
}

void ShowSprite::OnTriggerEnter2D(Collider2D& other) {
    if (_ShowType != ShowType::Snow && _ShowType != ShowType::Soil) return;
    if (!m_Open || !other.entity().CompareTag(TagName::_SnowBall)) return;
    TweenAlpha::Begin(entity(), 0.5f, 1);
    m_Open = false;
    StartRoutine(IE_Hide());
}

Routine ShowSprite::IE_Hide() {
    co_await WaitForSeconds(10);
    TweenAlpha::Begin(entity(), 0.5f, 0);
    // Open again as the fade-out begins, so a ball landing during that last 0.5 s brings the mark
    // back.
    m_Open = true;
}

}  // namespace sr
