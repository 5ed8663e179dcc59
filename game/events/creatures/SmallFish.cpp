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
    f.state("m_Dir", m_Dir);
    f("_BigFish", _BigFish);
    f("_MinLayer", _MinLayer);
    f("_MaxLayer", _MaxLayer);
    f("_ScaleMin", _ScaleMin);
    f("_ScaleMax", _ScaleMax);
    f.state("m_Target", m_Target);
    f.state("m_v3", m_v3);
    f.state("X_Dir", X_Dir);
    f.state("Y_Dir", Y_Dir);
    f.state("X", X);
    f.state("Y", Y);
    f.state("m_RandomValue", m_RandomValue);
    f.state("m_RandomTime", m_RandomTime);
    f("m_MoveTime", m_MoveTime);
    f.state("m_RandomOr", m_RandomOr);
    f.state("m_SmallFishAni", m_SmallFishAni);
    f.state("m_Sp", m_Sp);
}

void SmallFish::_Dir(Direction v) {
    if (v == m_Dir) return;
    m_Dir = v;
    FishSwim::Turn(*this, m_SmallFishAni, v == Direction::Right, m_RandomValue);
}

void SmallFish::Start() {
    m_SmallFishAni = Ref<Animator>(GetComponent<Animator>());
    m_Sp = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    m_RandomOr = Random::Range(_MinLayer, _MaxLayer);
    if (m_Sp) m_Sp->sortingOrder = m_RandomOr;
    m_Dir = Direction::Left;
    m_RandomValue = 0.1f * float(Random::Range(_ScaleMin, _ScaleMax));
    transform().localScale({m_RandomValue, m_RandomValue, m_RandomValue});
}

void SmallFish::OnBecameVisible() { SmallFishMove(); }

void SmallFish::SmallFishMove() {
    m_RandomTime = 0.1f * float(Random::Range(0, 9));
    Ref<SmallFish> self(*this);
    App::MgrTool().YieldMethod(entity(), m_RandomTime, [self] {
        if (self) self->Swim();
    });
}

void SmallFish::Swim() {
    X_Dir = FishSwim::Sign();
    Y_Dir = FishSwim::Sign();
    X = 0.1f * float(Random::Range(10, 20));
    Y = 0.1f * float(Random::Range(10, 20));
    m_v3 = {X * float(X_Dir), Y * float(Y_Dir), 0};
    if (!_BigFish || !_BigFish->_TargetGo) return;
    m_Target = _BigFish->_TargetGo->transform().localPosition() + m_v3;
    Vec3 here = transform().localPosition();
    float dx = m_Target.x - here.x, dy = m_Target.y - here.y, dz = m_Target.z - here.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 100) {
        transform().localPosition(m_Target);
        return;
    }
    _Dir(here.x > m_Target.x ? Direction::Left : Direction::Right);
    TweenPosition::Begin(entity(), m_MoveTime, m_Target);
}

}  // namespace sr
