#pragma once
// SmallFish: one of a big fish's school; whenever the big fish sets off (and when it comes into
// view) it swims to a spot near the big fish's marker. It jumps there when it is very far.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Animator;
class BigFish;
class SpriteRenderer;

class SmallFish : public Component {
public:
    enum class Direction : int32_t { Left = 0, Right = 1 };
    Direction m_Dir = Direction::Left;
    Ref<BigFish> _BigFish;
    int32_t _MinLayer = 0, _MaxLayer = 1;
    int32_t _ScaleMin = 3, _ScaleMax = 8;
    Vec3 m_Target{}, m_v3{};
    int32_t X_Dir = 1, Y_Dir = 1;
    float X = 0, Y = 0;
    float m_RandomValue = 0.5f;
    float m_RandomTime = 0;
    float m_MoveTime = 8;
    int32_t m_RandomOr = 0;
    Ref<Animator> m_SmallFishAni;
    Ref<SpriteRenderer> m_Sp;

    Direction _Dir() const { return m_Dir; }
    void _Dir(Direction v);

    void Start() override;
    void OnBecameVisible() override;
    void Reflect(Fields& f) override;
    void SmallFishMove();

private:
    void Swim();
};

}  // namespace sr

SR_ENUM_NAMES(sr::SmallFish::Direction, {0, "Left"}, {1, "Right"});
