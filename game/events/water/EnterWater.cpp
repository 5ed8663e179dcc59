/*
 * Switches a water body between decorative and interactive as the bus passes this gate, by
 * comparing the x of the bus's collider with the gate's own.
 */
#include "game/events/water/EnterWater.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "game/common/TagName.h"
#include "game/events/water/Water.h"

namespace sr {

SR_COMPONENT(EnterWater);

void EnterWater::Reflect(Fields& f) {
    f("_TriggerDir", _TriggerDir);
    f("_Water", _Water);
}

bool EnterWater::OnItsSide(const Collider2D& other) const {
    float busX = other.entity().transform().position().x;
    float gateX = transform().position().x;
    // With the gate at x 10 and the bus at 12, Right matches and Left does not; at exactly 10
    // neither does.
    return _TriggerDir == EnterDir::Right ? busX > gateX : busX < gateX;
}

void EnterWater::SetWater(bool interactive) {
    if (!_Water) return;
    _Water->_Type = interactive ? Water::Type::Interaction : Water::Type::Animation;
    // Both of the water's own colliders (its box and its outline); the segments stay.
    for (Collider2D* c : _Water->entity().GetComponents<Collider2D>()) c->enabled(interactive);
}

void EnterWater::OnTriggerEnter2D(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_Bus) && OnItsSide(other)) SetWater(false);
}

// Leaving on the other side changes nothing, so the water stays decorative if entering made it so.
void EnterWater::OnTriggerExit2D(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_Bus) && OnItsSide(other)) SetWater(true);
}

}  // namespace sr
