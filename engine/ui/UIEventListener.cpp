/*
 * Returns an entity's listener, adding one on first use, so later callers share it.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/core/Entity.h"

namespace sr {

UIEventListener* UIEventListener::Get(Entity& e) {
    if (auto* l = e.GetComponent<UIEventListener>()) return l;
    return e.AddComponent<UIEventListener>();
}

SR_COMPONENT(UIEventListener);

}  // namespace sr
