/*
 * Shrinks the picture in Start and, on release, runs the shared collect routine, which needs
 * `_Target` set beforehand.
 */
#include "game/events/collectibles/Treasure.h"

#include "engine/core/Entity.h"
#include "game/core/MgrAudio.h"
#include "game/events/collectibles/CollectFlight.h"

namespace sr {

SR_COMPONENT(Treasure);

void Treasure::Reflect(Fields& f) {
    f("_Prop", _Prop);
    f("_Effect", _Effect);
    f("_Target", _Target);
    f("_OffestY", _OffestY);
    f("_ScaleRatio", _ScaleRatio);
    if (!_Effect.empty()) f.places("Prefabs/" + _Effect);
    MgrAudio::Plays(f, {"item_collect_1"});
}

void Treasure::Start() {
    if (_Prop) _Prop->transform().localScale(Vec3{1, 1, 1} * _ScaleRatio);
}

void Treasure::MoveToBus() { StartRoutine(IE_Move()); }

Routine Treasure::IE_Move() {
    CollectFlight treasure;
    // The other numbers keep their defaults: the picture grows from `_ScaleRatio` to 1, then comes
    // down at 0.8.
    treasure.offsetY = float(_OffestY);
    return IE_CollectFlight(entity(), _Prop, _Target, _Effect, treasure);
}

}  // namespace sr
