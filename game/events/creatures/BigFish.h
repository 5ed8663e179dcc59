#pragma once
// BigFish: a big fish that swims to a new spot of its bounded area every `_MoveTime` s (and
// whenever it comes into view), its school of SmallFish following the marker `_TargetGo`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Animator;
class SmallFish;

class BigFish : public Component {
public:
    enum class Direction : int32_t { Left = 0, Right = 1 };
    Direction m_Dir = Direction::Left;
    Ref<Entity> _TargetGo;
    Vec3 _Target{};
    std::vector<Ref<SmallFish>> _SmallFishs;
    float m_LimitMinX = -15, m_LimitMaxX = 12, m_LimitMinY = -2, m_LimitMaxY = 2;
    float _MoveTime = 8;
    int32_t _ScaleMin = 10, _ScaleMax = 14;
    Vec2 m_MinPos{4, 1}, m_MaxPos{7, 3};
    Vec3 m_v3{};
    int32_t X_Dir = 1, Y_Dir = 1;
    float X = 0, Y = 0;
    float m_RandomValue = 1;
    Ref<Animator> m_FishAni;

    Direction _Dir() const { return m_Dir; }
    void _Dir(Direction v);

    void Start() override;
    void OnBecameVisible() override;
    void Reflect(Fields& f) override;

    void BigFishMove();  // repeated by name
    void RandomPos();
    void Limit(Vec3 v);  // clamped into the bounds, into _Target
};

}  // namespace sr

SR_ENUM_NAMES(sr::BigFish::Direction, {0, "Left"}, {1, "Right"});
