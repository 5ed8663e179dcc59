/*
 * Reports a bus hit on one ball to the pit they share. The ball itself leaves the bus's way at
 * once; the rest follow when the delayed callback runs.
 */
#include "game/events/traffic/OceanBall.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collision2D.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/traffic/HaiYangQiuControl.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(OceanBall);

void OceanBall::Reflect(Fields& f) {
    f("_Control", _Control);
    MgrAudio::Plays(f, {"car_falldown_hit"});
}

void OceanBall::OnCollisionEnter2D(const Collision2D& other) {
    if (!_Control || _Control->_Hit || !other.entity || !other.entity->CompareTag(TagName::_Bus)) return;
    App::MgrAudio().Play("car_falldown_hit", false, 1, 1);
    if (Bus* bus = Mgr_Exp::SceneBus()) bus->RandomPlayDinoState(true);
    IgnoreBus(entity());
    Ref<HaiYangQiuControl> pit = _Control;
    // Timed on the pit, not on this ball: the pit outlives whichever ball was hit.
    App::MgrTool().YieldMethod(pit->entity(), 1, [pit] {
        // `_Hit` is set here, not at the collision, so several balls can start timers. With hits
        // at 0 and 0.4 s, the callback at 1.0 dissolves the pit and the one at 1.4 returns.
        if (!pit || pit->_Hit) return;
        pit->_Hit = true;
        pit->DestroyOceanBall();
    });
}

}  // namespace sr
