#pragma once
// BirdPoo: a bird that takes off (its own position tween) as the bus ("Bus") first comes into
// `_Trigger`, and at the end of its take-off drops a mess on the view that fades away; the
// bird flies off to `_Target`. Once only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Animator;
class TweenPosition;

class BirdPoo : public Component {
public:
    Ref<Entity> _Bird;      // an animator and the take-off position tween
    Ref<Entity> _Trigger;
    Ref<Entity> _BirdPoo;   // the mess that lands on the view
    Ref<Entity> _Target;    // where the bird flies off to
    std::vector<Ref<Entity>> _BirdPoos;  // pieces of the mess that fade out
    Ref<Animator> m_BirdAni;
    Ref<TweenPosition> m_BirdTP;

    void Start() override;
    void Reflect(Fields& f) override;
    void InitTriggerEvent();
    void ThowBirdPoo();

private:
    bool m_tookOff = false;  // the take-off tween's end, not the fly-off's, drops the mess
};

}  // namespace sr
