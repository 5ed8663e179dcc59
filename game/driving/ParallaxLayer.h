#pragma once
// One layer of a level's scenery. Depth gives the parallax: the expedition camera has
// perspective, so a layer placed further back (larger z) slides by more slowly. The layer's
// children are tiles `_TileWidth` apart; as the camera travels, tiles that fall behind move
// round to the front, so a few tiles cover a road of any length. `_FollowX`/`_FollowY` carry
// the layer along with the camera (1: it stays put on screen, like the sun).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class ParallaxLayer : public Component {
public:
    float _TileWidth = 0;  // 0: no wrapping (a single picture)
    float _FollowX = 0, _FollowY = 0;

    void Start() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    Vec3 m_origin{};
    Vec3 m_cameraStart{};
    bool m_started = false;
};

}  // namespace sr
