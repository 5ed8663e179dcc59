/*
 * Keeps a fish's size and facing in step with its scale. TakeSize draws the size and must run
 * before the first turn, because _Dir builds the mirrored scale from it.
 */
#include "game/events/creatures/FishSwim.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"

namespace sr {

int FishSwim::Sign() { return Random::Range(0, 2) == 0 ? -1 : 1; }

void FishSwim::Reflect(Fields& f) {
    f.state("m_Dir", m_Dir);
    f("_ScaleMin", _ScaleMin);
    f("_ScaleMax", _ScaleMax);
    f.state("m_RandomValue", m_RandomValue);
    f.state("m_v3", m_v3);
    f.state("X_Dir", X_Dir);
    f.state("Y_Dir", Y_Dir);
    f.state("X", X);
    f.state("Y", Y);
}

void FishSwim::_Dir(Direction v) {
    if (v == m_Dir) return;
    m_Dir = v;
    if (Animator* ani = TurnAnimator()) ani->Play("Fish_Turn");
    Ref<Entity> e(entity());
    const bool right = v == Direction::Right;
    const float s = m_RandomValue;
    // Direction and size are copied at the time of the turn, so of two turns within 0.3 s each
    // applies its own and the later one wins.
    App::MgrTool().YieldMethod(entity(), 0.3f, [e, right, s] {
        if (e) e->transform().localScale({right ? -s : s, s, s});
    });
}

void FishSwim::TakeSize() {
    m_Dir = Direction::Left;
    // The maximum is exclusive: a range of 10 to 14 gives sizes from 1.0 to 1.3.
    m_RandomValue = 0.1f * float(Random::Range(_ScaleMin, _ScaleMax));
    transform().localScale({m_RandomValue, m_RandomValue, m_RandomValue});
}

}  // namespace sr
