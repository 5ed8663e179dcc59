#pragma once
// Gift: the present from a gift box (GiftBox). Released, it jumps out, hops and flies into
// the bus (the collect sequence, CollectFlight.h).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class Gift : public Component {
public:
    Ref<Entity> _Prop;              // the picture
    std::string _Effect;            // template of the collect effect
    Ref<Entity> _Target;            // set by whoever releases it
    int32_t _OffestY = 5;

    void MoveToBus();
    Routine IE_Move();

    void Reflect(Fields& f) override;
};

}  // namespace sr
