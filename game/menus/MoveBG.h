#pragma once
// A background picture that follows the main camera up and down at nine tenths of its
// movement, so it seems farther away than the road.
#include "engine/core/Component.h"

namespace sr {

class MoveBG : public Component {
public:
    void Update() override;
};

}  // namespace sr
