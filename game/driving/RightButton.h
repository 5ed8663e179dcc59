#pragma once
// The driving hint at the start of a road (a finger pointing right): it fades in, and fades
// away for good once the bus reaches it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;

class RightButton : public Component {
public:
    Ref<Entity> _RightButton;  // the hint graphic
    Ref<Collider2D> m_Co;      // this entity's trigger

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
