#pragma once
// UIEventCamera: makes the Camera on its entity deliver touches to what it shows (widgets
// and, through UIEvents' collider hook, 2D colliders). Cameras are asked from the highest
// depth down; the first that finds something under the finger takes the touch.
#include <cstdint>

#include "engine/core/Component.h"

namespace sr {

class Camera;

class UIEventCamera : public Component {
public:
    // Off on any active event camera: one finger at a time; later fingers are ignored
    // until the first one lifts.
    bool multiTouch = true;
    // Layers whose objects take touches, within the camera's culling mask.
    int32_t eventReceiverMask = -1;

    Camera* camera() const;
    void Reflect(Fields& f) override;
};

}  // namespace sr
