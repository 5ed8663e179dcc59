#pragma once
// Stars: a big star that bursts into `_SmallStars` the first time the bus touches it, and is
// gone 3 s later.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
class SpriteRenderer;

class Stars : public Component {
public:
    Ref<Entity> _SmallStars;
    Ref<SpriteRenderer> m_Sr;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnEnter(Entity& go, Collider2D& other);
};

}  // namespace sr
