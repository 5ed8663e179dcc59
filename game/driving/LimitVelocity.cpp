/*
 * Brakes the bus against its whole velocity, on both axes and at any speed, while it stays in the
 * trigger.
 */
#include "game/driving/LimitVelocity.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/TagName.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(LimitVelocity);

void LimitVelocity::Reflect(Fields& f) { f("_LimitVelocity", _LimitVelocity); }

void LimitVelocity::OnTriggerStay2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    Rigidbody2D* rb = other.attachedRigidbody();
    if (!rb) return;
    // _LimitVelocity is a factor, not a speed. Mass cancels out: at 5 units a second, 0.4 gives a
    // deceleration of 2.
    rb->AddForce(rb->velocity() * (-_LimitVelocity * rb->mass()));
}

}  // namespace sr
