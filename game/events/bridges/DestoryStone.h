#pragma once
// DestoryStone: a boulder across the road that is cleared away whenever the bus ("Bus")
// arrives at this entity's trigger: `_GanCo` lets the bus through, `_Stone` is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;

class DestoryStone : public Component {
public:
    Ref<Entity> _Stone;
    Ref<Collider2D> _GanCo;

    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
