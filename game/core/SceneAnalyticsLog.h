#pragma once
// Placed in every scene: reports "Enter_" + the scene's name when enabled and "Exit_" + the
// active scene's name when destroyed.
#include "engine/core/Component.h"

namespace sr {

class SceneAnalyticsLog : public Component {
public:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace sr
