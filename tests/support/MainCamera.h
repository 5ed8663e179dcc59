#pragma once
// The main camera a test builds by hand: orthographic, tagged "MainCamera", seeing
// `halfHeight` units above and below its centre.
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"

namespace sr {

inline Camera* OrthoMainCamera(float halfHeight, Vec3 at = {0, 0, -10}) {
    Entity* e = Entity::Create("Main Camera");
    e->tag = "MainCamera";
    e->transform().position(at);
    auto* cam = e->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = halfHeight;
    return cam;
}

}  // namespace sr
