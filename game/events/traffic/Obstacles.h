#pragma once
// Obstacles: a bump prop (a crate, a cone). Hit by the bus it thumps, hops up and away, and
// leaves the bus alone from then on.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
struct Collision2D;

class Obstacles : public Component {
public:
    Ref<Collider2D> m_Co;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
