#pragma once
// CottonCandy: a cotton-candy creature on the road. The first time the bus ("Bus") bumps into
// it from the left it bounces the bus back; the next hit (or a first hit from the right) makes
// it burst and let the bus through. Out of view after a burst it puffs up again.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class ParticleSystem;
class SkeletonAnimation;

class CottonCandy : public Component {
public:
    enum class CottonCandyState : int32_t { None = 0, Idle = 1, Hit = 2 };
    CottonCandyState m_CottonCandyState = CottonCandyState::None;
    Ref<ParticleSystem> _CottonCandyRobotePs;  // floss drifting from it
    Ref<Entity> _CottonCandy;                  // the creature: skeleton and collider
    float _AddForce = 10;                      // the bounce is this times 10000 (11000 for bus 4)
    Ref<Collider2D> m_CottonCandyCo;
    bool m_Rest = false;
    int32_t m_HitCount = 0;
    Ref<SkeletonAnimation> m_CottonCandySkeletonAni;

    CottonCandyState _CottonCandyState() const { return m_CottonCandyState; }
    void _CottonCandyState(CottonCandyState v);

    void Start() override;
    void Reflect(Fields& f) override;

    void Init();
    void HitAni();
    void HitDissipate();
    void Reset();

private:
    void OnHit(const Collision2D& other);
};

}  // namespace sr

SR_ENUM_NAMES(sr::CottonCandy::CottonCandyState, {0, "None"}, {1, "Idle"}, {2, "Hit"});
