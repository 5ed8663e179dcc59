/*
 * Turns the bus touching one surface segment into a splash on the parent water, using the
 * segment's own place as the point of impact.
 */
#include "game/events/water/WaterDetector.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/TagName.h"
#include "game/events/water/Water.h"

namespace sr {

SR_COMPONENT(WaterDetector);

void WaterDetector::Reflect(Fields& f) {
    f.state("m_Water", m_Water);
    f.state("m_Transform", m_Transform);
}

void WaterDetector::Start() {
    Entity* parent = entity().parent();
    m_Water = parent ? parent->GetComponent<Water>() : nullptr;
    m_Transform = &entity();
}

// Local x can go to Splash unconverted because the segment is a direct child of the water. Without
// a Water on the parent, or a body on the bus, the hit is dropped.
void WaterDetector::Hit(Collider2D& other) {
    if (!m_Water || !other.entity().CompareTag(TagName::_Bus)) return;
    Rigidbody2D* body = other.attachedRigidbody();
    if (!body) return;
    m_Water->Splash(transform().localPosition().x, body->velocity());
}

void WaterDetector::OnTriggerEnter2D(Collider2D& other) { Hit(other); }
void WaterDetector::OnTriggerExit2D(Collider2D& other) { Hit(other); }

}  // namespace sr
