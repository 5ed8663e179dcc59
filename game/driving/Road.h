#pragma once
// The road of a level, drawn and collided from one description: `_Points`, the surface from
// left to right in the entity's space (a few points per hill; the road runs a smooth curve
// through them). On creation it builds, under its entity, the ground in chunks (a dark
// outline on top, a grass band, soil below down to `_Bottom`), the one-sided chain collider
// the wheels roll on (tag the entity "Land"), and decorations scattered along the surface.
//
//   { "type": "Road", "_Points": [[-20, 0], [0, 0], [30, 2.5], [60, 0]], "_Decor": ["meadow/tuft"] }
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Surface.h"

namespace sr {

class Road : public Component, public Surface {
public:
    // --- designer settings ---
    std::vector<Vec2> _Points;           // surface, left to right
    float _Step = 0.5f;                  // spacing of the smoothed curve
    float _Bottom = -20;                 // the soil reaches down to this y
    float _Outline = 0.08f;              // the dark edge on the surface
    float _GrassDepth = 0.45f;
    float _ChunkLength = 16;             // drawn in pieces of this length, so unseen ones are culled
    Color _EdgeColor{0.29f, 0.17f, 0.16f, 1};
    Color _GrassColor{0.50f, 0.84f, 0.48f, 1};
    Color _GrassShade{0.37f, 0.72f, 0.35f, 1};
    Color _SoilColor{0.80f, 0.58f, 0.38f, 1};
    Color _SoilDeep{0.66f, 0.45f, 0.30f, 1};
    int32_t _SortingOrder = -10;
    std::vector<std::string> _Decor;     // sprites planted on the surface, behind the bus
    float _DecorEvery = 2.5f;            // mean spacing of decorations
    int32_t _DecorOrder = -12;
    std::vector<std::string> _SoilDecor; // stones and roots set into the soil
    float _SoilDecorEvery = 3;

    // The smoothed surface (built on creation), left to right.
    const std::vector<Vec2>& surface() const { return m_surface; }
    // The surface height at x (local); the nearest end beyond the ends.
    float HeightAt(float x) const;
    // Where templates placed "onRoad" stand: the smoothed surface, answered from `_Points`
    // before the road is built too.
    std::optional<float> SurfaceTop(float worldX) override;

    void Awake() override;
    void Reflect(Fields& f) override;

    // A smooth curve through `points` that never overshoots them (flat stays flat), sampled
    // about every `step`.
    static std::vector<Vec2> Smooth(const std::vector<Vec2>& points, float step);

private:
    void BuildGround();
    void BuildCollider();
    void BuildDecor();
    void Scatter(const std::vector<std::string>& sprites, float every, uint32_t seed, bool inSoil);
    std::vector<Vec2> m_surface;
};

}  // namespace sr
