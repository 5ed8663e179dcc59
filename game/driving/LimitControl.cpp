/*
 * Damps the bus along one chosen axis while it stays in the trigger. _LimitType picks the velocity
 * component, the limit and the ratio that apply; the other axis is left alone.
 */
#include "game/driving/LimitControl.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/TagName.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(LimitControl);

void LimitControl::Reflect(Fields& f) {
    f("_LimitType", _LimitType);
    f("_LimitVelocityX", _LimitVelocityX);
    f("_LimitVelocityY", _LimitVelocityY);
    f("_RatioX", _RatioX);
    f("_RatioY", _RatioY);
    f("_UserAngleDrag", _UserAngleDrag);
    f("_AngleDrag", _AngleDrag);
}

void LimitControl::OnTriggerStay2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    Rigidbody2D* rb = other.attachedRigidbody();
    if (!rb) return;
    Vec2 v = rb->velocity();
    // Too fast one way, or any motion the other way (a limit is a positive speed).
    auto over = [](float speed, float limit) { return (speed > limit && speed > 0) || (speed < limit && speed < 0); };
    // With a limit of 4, a speed of 6 is damped, 3 is not, -1 is, and 0 never is.
    if (_LimitType == LimitType::LimitVelocityX) {
        if (!over(v.x, _LimitVelocityX)) return;
        if (_UserAngleDrag) rb->angularDrag(_AngleDrag);
        // The force includes the mass, so heavy and light buses slow alike: at 10 units a second
        // and a ratio of 0.4 the deceleration is 4 units per second squared, shrinking as the
        // speed falls.
        rb->AddRelativeForce({-v.x * _RatioX * rb->mass(), 0});
    } else {
        if (!over(v.y, _LimitVelocityY)) return;
        if (_UserAngleDrag) rb->angularDrag(_AngleDrag);
        rb->AddRelativeForce({0, -v.y * _RatioY * rb->mass()});
    }
}

}  // namespace sr
