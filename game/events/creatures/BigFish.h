#pragma once
// BigFish: a big fish that swims to a new spot of its bounded area every `_MoveTime` s (and
// whenever it comes into view), its school of SmallFish following the marker `_TargetGo`.
#include <vector>

#include "game/events/creatures/FishSwim.h"

namespace sr {

class SmallFish;

class BigFish : public FishSwim {
public:
    BigFish() : FishSwim(10, 14, 1) {}
    Ref<Entity> _TargetGo;
    Vec3 _Target{};
    std::vector<Ref<SmallFish>> _SmallFishs;
    float m_LimitMinX = -15, m_LimitMaxX = 12, m_LimitMinY = -2, m_LimitMaxY = 2;
    float _MoveTime = 8;
    Vec2 m_MinPos{4, 1}, m_MaxPos{7, 3};
    Ref<Animator> m_FishAni;

    void Start() override;
    void OnBecameVisible() override;
    void Reflect(Fields& f) override;

    void BigFishMove();  // repeated by name
    void RandomPos();
    void Limit(Vec3 v);  // clamped into the bounds, into _Target

protected:
    Animator* TurnAnimator() const override;
};

}  // namespace sr
