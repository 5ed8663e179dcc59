#pragma once
// Birds: a bird by the road that flaps up to `_Target`'s spot as the bus ("Bus") comes into
// `_Trigger` and settles back where it sat when the bus has gone; on every pass. Nothing once
// the bird is gone.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Animator;

class Birds : public Component {
public:
    Ref<Entity> _Bird;
    Ref<Entity> _Trigger;
    Ref<Entity> _Target;  // its local position is the bird's raised spot
    Ref<Animator> m_BirdAni;
    Vec3 m_OriginsPos{};

    void Awake() override;
    void Reflect(Fields& f) override;

private:
    void Pass(Collider2D& other, bool entering);
};

}  // namespace sr
