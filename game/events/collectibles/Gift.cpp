/*
 * Plays the jump sound and hands the gift to the shared collect routine with its own hop height
 * and landing size; `_Target` must be set first.
 */
#include "game/events/collectibles/Gift.h"

#include "engine/core/Entity.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/events/collectibles/CollectFlight.h"

namespace sr {

SR_COMPONENT(Gift);

void Gift::Reflect(Fields& f) {
    f("_Prop", _Prop);
    f("_Effect", _Effect);
    f("_Target", _Target);
    f("_OffestY", _OffestY);
    if (!_Effect.empty()) f.places("Prefabs/" + _Effect);
    MgrAudio::Plays(f, {"item_jump", "item_collect_1"});
}

void Gift::MoveToBus() { StartRoutine(IE_Move()); }

Routine Gift::IE_Move() {
    App::MgrAudio().Play("item_jump", false, 1, 1);
    CollectFlight gift;
    gift.offsetY = float(_OffestY);
    gift.landScale = 0.4f;
    // No co_await here, so the sound above plays before StartRoutine receives the routine.
    return IE_CollectFlight(entity(), _Prop, _Target, _Effect, gift);
}

}  // namespace sr
