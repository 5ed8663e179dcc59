/*
 * Sends a fish to a new random spot on a repeating timer and whenever it comes into view. All
 * routes lead to RandomPos, which draws a step with the DrawStep of FishSwim, clamps the result
 * through Limit into _Target, turns the fish and starts the tween. The marker is moved before the
 * school is told to swim.
 */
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
    FishSwim::Reflect(f);
    f("_TargetGo", _TargetGo);
    f("_Target", _Target);
    f("_SmallFishs", _SmallFishs);
    f("m_LimitMinX", m_LimitMinX);
    f("m_LimitMaxX", m_LimitMaxX);
    f("m_LimitMinY", m_LimitMinY);
    f("m_LimitMaxY", m_LimitMaxY);
    f("_MoveTime", _MoveTime);
    f("m_MinPos", m_MinPos);
    f("m_MaxPos", m_MaxPos);
    f.state("m_FishAni", m_FishAni);
    f.method("BigFishMove", &BigFish::BigFishMove);
}

Animator* BigFish::TurnAnimator() const { return m_FishAni.get(); }

// The order matters: TakeSize resets the facing to Left and draws the size, and RandomPos may then
// turn the fish at that size. The other way round, a fish swimming right would be marked as facing
// left.
void BigFish::Start() {
    m_FishAni = Ref<Animator>(GetComponent<Animator>());
    TakeSize();
    RandomPos();
    InvokeRepeating("BigFishMove", _MoveTime, _MoveTime);
}

void BigFish::OnBecameVisible() { RandomPos(); }

void BigFish::BigFishMove() { RandomPos(); }

// Each minimum must not exceed its maximum, or std::clamp is undefined. z passes through
// unchanged.
void BigFish::Limit(Vec3 v) {
    _Target = {std::clamp(v.x, m_LimitMinX, m_LimitMaxX), std::clamp(v.y, m_LimitMinY, m_LimitMaxY), v.z};
}

void BigFish::RandomPos() {
    Vec3 here = transform().localPosition();
    // Redrawn until the spot is at least 3 away; the bounds are wider than that, so a few
    // draws do (capped so that bounds set narrower than 3 cannot hang the game).
    for (int tries = 0; tries < 64; ++tries) {
        DrawStep([this](int axis) {
            return axis == 0 ? Random::Range(m_MinPos.x, m_MaxPos.x) : Random::Range(m_MinPos.y, m_MaxPos.y);
        });
        // Clamping can shorten a step. With the default bounds, from (10, 0) a step of (5, 1) ends
        // at (12, 1), only about 2.2 away, so it is drawn again.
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
