/*
 * Shifts a scenery layer with the camera and then wraps its tiles around the view. The shift has
 * to come first, because the wrap measures the camera against the layer's new position.
 */
#include "game/driving/ParallaxLayer.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(ParallaxLayer);

void ParallaxLayer::Reflect(Fields& f) {
    f("_TileWidth", _TileWidth);
    f("_FollowX", _FollowX);
    f("_FollowY", _FollowY);
}

void ParallaxLayer::Start() {
    m_origin = transform().localPosition();
    if (Camera* cam = Camera::main()) m_cameraStart = cam->transform().position();
    // LateUpdate does nothing until the origin and the camera's start are recorded, as the shift
    // is measured from them.
    m_started = true;
}

void ParallaxLayer::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam || !m_started) return;
    Vec3 c = cam->transform().position();
    if (_FollowX != 0 || _FollowY != 0)
        transform().localPosition({m_origin.x + (c.x - m_cameraStart.x) * _FollowX,
                                   m_origin.y + (c.y - m_cameraStart.y) * _FollowY, m_origin.z});
    if (_TileWidth <= 0) return;
    const auto& tiles = transform().children();
    if (tiles.empty()) return;
    const float span = _TileWidth * float(tiles.size());
    const float centre = c.x - transform().position().x;  // the camera in the layer's space
    for (Transform* t : tiles) {
        Vec3 p = t->localPosition();
        // Each tile is kept within half a span of the camera. Three tiles 10 wide span 30: with
        // the camera at 40, a tile at 0 lies below 25 and moves to 30, while one at 50 stays.
        float moved = p.x;
        while (moved < centre - span * 0.5f) moved += span;
        while (moved > centre + span * 0.5f) moved -= span;
        if (moved != p.x) t->localPosition({moved, p.y, p.z});
    }
}

}  // namespace sr
