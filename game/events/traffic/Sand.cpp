/*
 * Waits for the bus in the heap's trigger, then swaps the heap for the splat and removes the
 * entity once the splat has had 0.8 s to show.
 */
#include "game/events/traffic/Sand.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(Sand);

void Sand::Reflect(Fields& f) {
    f("_Sand", _Sand);
    f("_ExplosionPs", _ExplosionPs);
    MgrAudio::Plays(f, {"mud_splat_cake"});
}

void Sand::Start() {
    if (_ExplosionPs) _ExplosionPs->SetActive(false);
    if (!_Sand) return;
    Collider2DEvent::Get(*_Sand).Event_TriggerEnter2D.Add(*this, [this](Entity& go, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus)) return;
        // Dropped first, so another collider of the bus cannot set off a second splat.
        Collider2DEvent::Get(go).Event_TriggerEnter2D.Clear();
        if (_ExplosionPs) _ExplosionPs->SetActive(true);
        // The splat must not sit under the heap, or it would be hidden with it.
        go.SetActive(false);
        App::MgrAudio().Play("mud_splat_cake", false, 1, 1);
        Destroy(&entity(), 0.8f);
    });
}

}  // namespace sr
