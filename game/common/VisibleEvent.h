#pragma once
// VisibleEvent: hands its entity's became-visible and became-invisible notifications (from
// any renderer of the entity, to any camera) to listeners:
//
//   VisibleEvent::Get(*watched).Event_BecameVisible.Add(*this, [this] { ... });
//
// Once the application is quitting it switches itself off and forwards nothing, so that
// no listener hears "invisible" from a scene being torn down.
// Not to be confused with Visible_Event (with an underscore): VisibleEvent only relays the
// notifications to whoever listens; Visible_Event is a designer's component that listens to
// one and switches an effect on and off with them.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sr {

class VisibleEvent : public Component {
public:
    Event<> Event_BecameVisible;
    Event<> Event_BecameInvisible;

    // The relay on `go`, added first when it has none.
    static VisibleEvent& Get(Entity& go);

    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bool Quitting();
};

}  // namespace sr
