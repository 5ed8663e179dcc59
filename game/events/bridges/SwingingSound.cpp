/*
 * Plays one of two creaks when an entity named "TriggerPoint" swings into this trigger, picked by
 * the side it is on.
 */
#include "game/events/bridges/SwingingSound.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(SwingingSound);

void SwingingSound::Reflect(Fields& f) { f("_Visible", _Visible); }

void SwingingSound::OnTriggerEnter2D(Collider2D& other) {
    if (other.entity().name != "TriggerPoint" || !_Visible) return;
    auto* renderer = _Visible->GetComponent<Renderer>();
    // Silent while the chosen renderer is not visible, so a bridge out of view is not heard.
    if (!renderer || !renderer->isVisible()) return;
    // An equal x counts as left.
    bool right = other.entity().transform().position().x > transform().position().x;
    App::MgrAudio().Play(right ? "iron_wheel_rotate_2" : "iron_wheel_rotate_1", false, 1, 1);
}

}  // namespace sr
