#include "game/events/creatures/FishSwim.h"

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"

namespace sr {

int FishSwim::Sign() { return Random::Range(0, 2) == 0 ? -1 : 1; }

void FishSwim::Turn(Component& fish, const Ref<Animator>& ani, bool right, float s) {
    if (ani) ani->Play("Fish_Turn");
    Ref<Entity> e(fish.entity());
    App::MgrTool().YieldMethod(fish.entity(), 0.3f, [e, right, s] {
        if (e) e->transform().localScale({right ? -s : s, s, s});
    });
}

}  // namespace sr
