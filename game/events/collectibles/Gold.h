#pragma once
// Gold: a star near the golden ball (SuctionGoldBall). Caught, it flies into the ball, chimes
// and is counted there.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Gold : public Component {
public:
    Ref<Entity> _Target;       // the ball, once caught
    float _Speed = 1;

    void Update() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
