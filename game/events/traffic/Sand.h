#pragma once
// Sand: a heap of sand (or mud) that splats when the bus drives into it and is gone soon after.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Sand : public Component {
public:
    Ref<Entity> _Sand;          // the heap, with a trigger
    Ref<Entity> _ExplosionPs;   // the splat, hidden at first

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
