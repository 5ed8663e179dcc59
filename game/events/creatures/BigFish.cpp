#include "game/events/creatures/BigFish.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenPosition.h"
#include "game/events/creatures/FishSwim.h"
#include "game/events/creatures/SmallFish.h"

namespace sr {

SR_COMPONENT(BigFish);

void BigFish::Reflect(Fields& f) {
    f.state("m_Dir", m_Dir);
    f("_TargetGo", _TargetGo);
    f("_Target", _Target);
    f("_SmallFishs", _SmallFishs);
    f("m_LimitMinX", m_LimitMinX);
    f("m_LimitMaxX", m_LimitMaxX);
    f("m_LimitMinY", m_LimitMinY);
    f("m_LimitMaxY", m_LimitMaxY);
    f("_MoveTime", _MoveTime);
    f("_ScaleMin", _ScaleMin);
    f("_ScaleMax", _ScaleMax);
    f("m_MinPos", m_MinPos);
    f("m_MaxPos", m_MaxPos);
    f.state("m_v3", m_v3);
    f.state("X_Dir", X_Dir);
    f.state("Y_Dir", Y_Dir);
    f.state("X", X);
    f.state("Y", Y);
    f.state("m_RandomValue", m_RandomValue);
    f.state("m_FishAni", m_FishAni);
    f.method("BigFishMove", &BigFish::BigFishMove);
}

void BigFish::_Dir(Direction v) {
    if (v == m_Dir) return;
    m_Dir = v;
    FishSwim::Turn(*this, m_FishAni, v == Direction::Right, m_RandomValue);
}

void BigFish::Start() {
    m_FishAni = Ref<Animator>(GetComponent<Animator>());
    m_Dir = Direction::Left;
    m_RandomValue = 0.1f * float(Random::Range(_ScaleMin, _ScaleMax));
    transform().localScale({m_RandomValue, m_RandomValue, m_RandomValue});
    RandomPos();
    InvokeRepeating("BigFishMove", _MoveTime, _MoveTime);
}

void BigFish::OnBecameVisible() { RandomPos(); }

void BigFish::BigFishMove() { RandomPos(); }

void BigFish::Limit(Vec3 v) {
    _Target = {std::clamp(v.x, m_LimitMinX, m_LimitMaxX), std::clamp(v.y, m_LimitMinY, m_LimitMaxY), v.z};
}

void BigFish::RandomPos() {
    Vec3 here = transform().localPosition();
    // Redrawn until the spot is at least 3 away; the bounds are wider than that, so a few
    // draws do (capped so that bounds set narrower than 3 cannot hang the game).
    for (int tries = 0; tries < 64; ++tries) {
        X_Dir = FishSwim::Sign();
        Y_Dir = FishSwim::Sign();
        X = Random::Range(m_MinPos.x, m_MaxPos.x);
        Y = Random::Range(m_MinPos.y, m_MaxPos.y);
        m_v3 = {X * float(X_Dir), Y * float(Y_Dir), 0};
        Limit(here + m_v3);
        float dx = _Target.x - here.x, dy = _Target.y - here.y;
        if (std::sqrt(dx * dx + dy * dy) >= 3) break;
    }
    if (_TargetGo) _TargetGo->transform().localPosition(_Target);
    _Dir(_Target.x > here.x ? Direction::Right : Direction::Left);
    TweenPosition::Begin(entity(), _MoveTime, _Target);
    for (const Ref<SmallFish>& s : _SmallFishs)
        if (s) s->SmallFishMove();
}

}  // namespace sr
