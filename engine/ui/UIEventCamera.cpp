/*
 * Finds the Camera on the same entity at each call and lists the touch settings for Reflect by
 * name.
 */
#include "engine/ui/UIEventCamera.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"

namespace sr {

Camera* UIEventCamera::camera() const { return GetComponent<Camera>(); }

void UIEventCamera::Reflect(Fields& f) {
    f("multiTouch", multiTouch);
    f("eventReceiverMask", eventReceiverMask);
}

SR_COMPONENT(UIEventCamera);

}  // namespace sr
