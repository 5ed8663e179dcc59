#pragma once
// SpringUp: a spring pad that shoots the bus straight up once both wheels stand on it. The bus
// leaves under SystemControl, weightless wheels and frozen rotation; the cloud platform it
// comes down on (CloudSpreadOut) gives it back. `_LimitTrigger`, high above, stops the rise.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class Animator;
class Collider2D;
class TweenPosition;
class TweenScale;

class SpringUp : public Component {
public:
    Ref<Entity> _Ban;                    // the pad's board, with a TweenPosition
    Ref<Entity> _Spring;                 // the spring, with a TweenScale
    Ref<Entity> _Trigger;
    Ref<Entity> _LimitTrigger;
    int32_t _VelocityY = 80;
    std::vector<Ref<Animator>> _CloudAnis;  // restarted at launch

    bool m_isLeft = false, m_isRight = false;
    Ref<TweenScale> m_SpringTS;
    Ref<TweenPosition> m_SpringTP;

    Routine IE_Spring();

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnEnter(Collider2D& other);
    void OnExit(Collider2D& other);
    void OnLimit(Collider2D& other);
};

}  // namespace sr
