/*
 * Forwards the engine's two visibility callbacks to its events, checking before each one whether
 * the application is quitting.
 */
#include "game/common/VisibleEvent.h"

#include "engine/app/Engine.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(VisibleEvent);

VisibleEvent& VisibleEvent::Get(Entity& go) {
    if (auto* relay = go.GetComponent<VisibleEvent>()) return *relay;
    return *go.AddComponent<VisibleEvent>();
}

// Answering also disables the component, so the check has a side effect once quitting has begun.
bool VisibleEvent::Quitting() {
    if (!Engine::Get().quitting()) return false;
    enabled(false);
    return true;
}

void VisibleEvent::OnBecameVisible() {
    if (!Quitting()) Event_BecameVisible();
}

void VisibleEvent::OnBecameInvisible() {
    if (!Quitting()) Event_BecameInvisible();
}

}  // namespace sr
