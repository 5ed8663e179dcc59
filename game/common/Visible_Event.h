#pragma once
// Visible_Event: keeps an effect on `_Go` switched on only while `_Visible` is seen by a
// camera, so off-screen effects cost nothing. What is switched is `_VisibleType`: a particle
// effect's emission, `_Go`'s active flag, its animator or its skeletal animation.
// The effect starts off and comes on when the watched entity is seen (at once if it is
// seen already); it keeps working when this component sits on the entity it switches off.
// Not to be confused with VisibleEvent (no underscore), the relay it listens to: VisibleEvent
// passes the notifications on and does nothing itself; Visible_Event acts on them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class ParticleSystem;
class Animator;
class SkeletonAnimation;
class VisibleEvent;

class Visible_Event : public Component {
public:
    enum class VisibleType : int32_t { ParticleEmission = 0, EntityActive = 1, Animation = 2, BoneAni = 3 };

    // --- designer settings ---
    VisibleType _VisibleType = VisibleType::EntityActive;
    Ref<Entity> _Visible;  // watched; needs a renderer
    Ref<Entity> _Go;       // switched

    // --- state ---
    Ref<ParticleSystem> m_PS;
    Ref<Animator> m_Ani;
    Ref<SkeletonAnimation> m_SA;

    // Switches the effect on or off; nothing when `_Go` was missing at start.
    void Event(bool isVisible);

    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    bool m_HasGo = false;
    Ref<VisibleEvent> m_Relay;
    uint64_t m_OnInvisible = 0, m_OnVisible = 0;
};

}  // namespace sr

SR_ENUM_NAMES(sr::Visible_Event::VisibleType, {0, "ParticleEmission"}, {1, "EntityActive"}, {2, "Animation"},
              {3, "BoneAni"});
