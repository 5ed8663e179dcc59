#pragma once
// LightHouse: its beam comes on while the bus ("Bus") is in the entity's trigger: `_Light01`
// is shown and both lights' alpha tweens play from the start; leaving puts `_Light01` out.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class TweenAlpha;

class LightHouse : public Component {
public:
    Ref<Entity> _Light01, _Light02;
    bool m_OpenLight = false;
    Ref<TweenAlpha> m_Light01, m_Light02;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
