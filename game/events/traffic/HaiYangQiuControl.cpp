/*
 * Dissolves the listed balls on timers; it does not check `_Hit`, so the caller must ensure a
 * single run.
 */
#include "game/events/traffic/HaiYangQiuControl.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenAlpha.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(HaiYangQiuControl);

void HaiYangQiuControl::Reflect(Fields& f) {
    f("_OceanBall", _OceanBall);
    f("_Hit", _Hit);
}

void HaiYangQiuControl::DestroyOceanBall() {
    for (const Ref<Entity>& ball : _OceanBall) {
        if (!ball) continue;
        IgnoreBus(*ball);
        Ref<Entity> b = ball;
        // The fade starts at 2 s and lasts 2 s, ending as the ball is destroyed at 4 s.
        App::MgrTool().YieldMethod(entity(), 2, [b] {
            if (b) TweenAlpha::Begin(*b, 2, 0);
        });
        Destroy(ball.get(), 4);
    }
}

}  // namespace sr
