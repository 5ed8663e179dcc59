#pragma once
// UIEventListener: the UI events of its entity as events that any code can listen to.
//
//   UIEventListener::Get(*_Play)->onClick.Add(*this, [this](Entity&) { OnPlay(); });
//   UIEventListener::Get(*button)->onPress.Add(*this, [this](Entity& go, bool isDown) { ... });
//
// The entity is passed so one handler can serve many buttons. Listeners that capture a
// component must be removed (or the listener destroyed) before that component goes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace sr {

class UIEventListener : public Component {
public:
    Event<Entity&> onClick;
    Event<Entity&, bool> onPress;
    Event<Entity&, Vec2> onDrag;
    Event<Entity&, Entity*> onDragOver;  // the entity the drag started on

    // The entity's listener, added when it has none.
    static UIEventListener* Get(Entity& e);
};

}  // namespace sr
