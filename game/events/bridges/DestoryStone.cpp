/*
 * Clears the road when a collider with the bus's tag enters: the barrier stops being solid and the
 * stone is destroyed, and either may be unset.
 */
#include "game/events/bridges/DestoryStone.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/common/TagName.h"

namespace sr {

SR_COMPONENT(DestoryStone);

void DestoryStone::Reflect(Fields& f) {
    f("_Stone", _Stone);
    f("_GanCo", _GanCo);
}

void DestoryStone::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    if (_GanCo) _GanCo->SetTrigger(true);
    if (_Stone) Destroy(_Stone.get());
}

}  // namespace sr
