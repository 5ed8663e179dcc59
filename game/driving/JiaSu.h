#pragma once
// A pass-through gate: when the bus reaches the gate's trigger, the barrier on the parent
// entity lets it through for 5 s.
#include "engine/core/Component.h"

namespace sr {

class JiaSu : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace sr
