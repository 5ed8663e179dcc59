#pragma once
// SmallFish: one of a big fish's school; whenever the big fish sets off (and when it comes into
// view) it swims to a spot near the big fish's marker. It jumps there when it is very far.
#include "game/events/creatures/FishSwim.h"

namespace sr {

class BigFish;
class SpriteRenderer;

class SmallFish : public FishSwim {
public:
    SmallFish() : FishSwim(3, 8, 0.5f) {}
    Ref<BigFish> _BigFish;
    int32_t _MinLayer = 0, _MaxLayer = 1;
    Vec3 m_Target{};
    float m_RandomTime = 0;
    float m_MoveTime = 8;
    int32_t m_RandomOr = 0;
    Ref<Animator> m_SmallFishAni;
    Ref<SpriteRenderer> m_Sp;

    void Start() override;
    void OnBecameVisible() override;
    void Reflect(Fields& f) override;
    void SmallFishMove();

protected:
    Animator* TurnAnimator() const override;

private:
    void Swim();
};

}  // namespace sr
