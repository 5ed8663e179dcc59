/*
 * Turns a wheel's velocity on entry into the strength of a splash, which Splashes then plays and
 * sprays.
 */
#include "game/events/water/SimulationWater.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/common/TagName.h"
#include "game/events/water/Splashes.h"

namespace sr {

SR_COMPONENT(SimulationWater);

void SimulationWater::Reflect(Fields& f) {
    f("_Splash", _Splash);
    f("_SplashAudio", _SplashAudio);
    // The colour passes through a float Color and back, so a value read in by f ends up in _Color.
    Color color = _Color.ToColor();
    f("_Color", color);
    _Color = Color32::From(color);
    f.state("m_LastWaterAudioTime", m_LastWaterAudioTime);
}

void SimulationWater::OnTriggerEnter2D(Collider2D& other) {
    const Entity& e = other.entity();
    if (!e.CompareTag(TagName::_LeftWheel) && !e.CompareTag(TagName::_RightWheel)) return;
    if (_Splash.empty()) return;
    Rigidbody2D* wheel = other.attachedRigidbody();
    Vec2 v = wheel ? wheel->velocity() : Vec2{};
    // A wheel at (3, -2) gives 3 + 0.2 + 2 = 5.2 s, and one without a body still gives 0.2 s.
    float lifetime = std::abs(v.x) + 0.2f + std::abs(v.y);
    auto* renderer = entity().GetComponent<Renderer>();
    if (renderer && renderer->isVisible() && !_SplashAudio.empty())
        Splashes::PlaySound(entity(), _SplashAudio, lifetime * 0.5f, m_LastWaterAudioTime);
    // Only vertical speed counts here: -2 gives (5 + 1) squared plus 4 = 40, and a level roll
    // gives 5.
    float speed = (std::abs(v.y * 2.5f) + 1) * (std::abs(v.y * 2.5f) + 1) + 4;
    Splashes::Spray(entity(), _Splash, {0, 0, 0}, nullptr, _Color.ToColor(), speed, lifetime,
                    renderer);
}

}  // namespace sr
