/*
 * Sends a fish to a spot beside the target of a bigger fish. Start draws its sorting order; after
 * that SmallFishMove waits a random moment and hands over to Swim, which picks the spot and either
 * tweens there or jumps.
 */
#include "game/events/creatures/SmallFish.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenPosition.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"
#include "game/events/creatures/BigFish.h"
#include "game/events/creatures/FishSwim.h"

namespace sr {

SR_COMPONENT(SmallFish);

void SmallFish::Reflect(Fields& f) {
    FishSwim::Reflect(f);
    f("_BigFish", _BigFish);
    f("_MinLayer", _MinLayer);
    f("_MaxLayer", _MaxLayer);
    f.state("m_Target", m_Target);
    f.state("m_RandomTime", m_RandomTime);
    f("m_MoveTime", m_MoveTime);
    f.state("m_RandomOr", m_RandomOr);
    f.state("m_SmallFishAni", m_SmallFishAni);
    f.state("m_Sp", m_Sp);
}

Animator* SmallFish::TurnAnimator() const { return m_SmallFishAni.get(); }

void SmallFish::Start() {
    m_SmallFishAni = Ref<Animator>(GetComponent<Animator>());
    m_Sp = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    m_RandomOr = Random::Range(_MinLayer, _MaxLayer);
    if (m_Sp) m_Sp->sortingOrder = m_RandomOr;
    TakeSize();
}

void SmallFish::OnBecameVisible() { SmallFishMove(); }

void SmallFish::SmallFishMove() {
    m_RandomTime = 0.1f * float(Random::Range(0, 9));
    Ref<SmallFish> self(*this);
    // Each fish draws its own wait, so a school called at once does not set off in step. The fish
    // may be gone when the wait ends, hence the check on self.
    App::MgrTool().YieldMethod(entity(), m_RandomTime, [self] {
        if (self) self->Swim();
    });
}

void SmallFish::Swim() {
    DrawStep([](int) { return 0.1f * float(Random::Range(10, 20)); });
    if (!_BigFish || !_BigFish->_TargetGo) return;
    m_Target = _BigFish->_TargetGo->transform().localPosition() + m_v3;
    Vec3 here = transform().localPosition();
    float dx = m_Target.x - here.x, dy = m_Target.y - here.y, dz = m_Target.z - here.z;
    // Measured between local positions, so both must be expressed in the same parent space. An
    // offset of (60, 80, 0) is exactly 100 and is still swum; (60, 81, 0) jumps, with no turn and
    // no tween.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 100) {
        transform().localPosition(m_Target);
        return;
    }
    _Dir(here.x > m_Target.x ? Direction::Left : Direction::Right);
    TweenPosition::Begin(entity(), m_MoveTime, m_Target);
}

}  // namespace sr
