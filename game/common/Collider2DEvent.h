#pragma once
// Collider2DEvent: hands the contact and trigger hooks of its entity to any number of
// listeners, so a component elsewhere can hear a trigger area of its template:
//
//   Collider2DEvent::Get(*trigger).Event_TriggerEnter2D.Add(*this, [this](Entity& go, Collider2D& other) {
//       if (other.entity().CompareTag(TagName::_Bus)) ...
//   });
//
// `go` is the entity carrying the relay. Nothing is filtered; listeners run in the order
// added, inside the physics step's dispatch. One relay per entity serves every listener.
// A relay can outlive its listeners' owners: add listeners with their owner (Add(*this, ...)),
// which drops them when the owner is destroyed, or capture a Ref instead of `this`.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sr {

class Collider2DEvent : public Component {
public:
    using Collider2DDelegate = Event<Entity&, const Collision2D&>;
    using Trigger2DDelegate = Event<Entity&, Collider2D&>;

    Collider2DDelegate Event_ColliderEnter2D;
    Collider2DDelegate Event_ColliderStay2D;
    Collider2DDelegate Event_ColliderExit2D;
    Trigger2DDelegate Event_TriggerEnter2D;
    Trigger2DDelegate Event_TriggerStay2D;
    Trigger2DDelegate Event_TriggerExit2D;

    // The relay on `go`, added first when it has none.
    static Collider2DEvent& Get(Entity& go);

    void OnCollisionEnter2D(const Collision2D& other) override { Event_ColliderEnter2D(entity(), other); }
    void OnCollisionStay2D(const Collision2D& other) override { Event_ColliderStay2D(entity(), other); }
    void OnCollisionExit2D(const Collision2D& other) override { Event_ColliderExit2D(entity(), other); }
    void OnTriggerEnter2D(Collider2D& other) override { Event_TriggerEnter2D(entity(), other); }
    void OnTriggerStay2D(Collider2D& other) override { Event_TriggerStay2D(entity(), other); }
    void OnTriggerExit2D(Collider2D& other) override { Event_TriggerExit2D(entity(), other); }
};

}  // namespace sr
