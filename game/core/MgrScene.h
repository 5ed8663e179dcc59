#pragma once
// The base of every scene's root component: registers itself with App when created, so level
// events and buttons reach their scene's root without searching.
#include "engine/core/Component.h"

namespace sr {

class MgrScene : public Component {
public:
    // Subclasses add behaviour in Start and Update and keep this creation step.
    void Awake() override;
};

}  // namespace sr
