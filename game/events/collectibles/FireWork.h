#pragma once
// FireWork: fireworks that go off as the bus passes, for 3.5 s, again on every pass. With
// `_Pos` 1 the entity drifts on its own position tween, only while it is in view.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
class TweenPosition;

class FireWork : public Component {
public:
    int32_t _Pos = 1;
    Ref<Entity> _FireWork;           // the effect
    Ref<TweenPosition> m_TP;
    bool m_Open = true;

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
