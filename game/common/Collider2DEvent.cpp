/*
 * Finds or adds an entity's relay, so callers asking for one entity share it.
 */
#include "game/common/Collider2DEvent.h"

#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(Collider2DEvent);

Collider2DEvent& Collider2DEvent::Get(Entity& go) {
    if (auto* relay = go.GetComponent<Collider2DEvent>()) return *relay;
    return *go.AddComponent<Collider2DEvent>();
}

}  // namespace sr
