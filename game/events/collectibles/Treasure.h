#pragma once
// Treasure: a jewel from the jewel box (JewelryEvent). It starts small; released, it grows,
// hops and flies into the bus (the collect sequence, CollectFlight.h).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class Treasure : public Component {
public:
    Ref<Entity> _Prop;              // the picture
    std::string _Effect;            // template of the collect effect
    Ref<Entity> _Target;            // set by whoever releases it
    int32_t _OffestY = 5;
    float _ScaleRatio = 0.2f;       // the picture's size before it flies

    void MoveToBus();
    Routine IE_Move();

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
