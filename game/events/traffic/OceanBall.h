#pragma once
// OceanBall: one ball of a ball pit (HaiYangQiuControl). Knocked by the bus it clacks, the
// passengers react, it stops touching the bus, and a second later the pit dissolves.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class HaiYangQiuControl;
struct Collision2D;

class OceanBall : public Component {
public:
    Ref<HaiYangQiuControl> _Control;

    void OnCollisionEnter2D(const Collision2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
