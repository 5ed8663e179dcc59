/*
 * Recomputes its y from the main camera's on each update: a camera at 10 puts it at 9.
 */
#include "game/menus/MoveBG.h"

#include "engine/render/Camera.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(MoveBG);

void MoveBG::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 p = transform().position();
    p.y = 0.9f * cam->transform().position().y;
    transform().position(p);
}

}  // namespace sr
