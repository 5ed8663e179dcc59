#pragma once
// The road of a level, drawn and collided from one description: `_Points`, the surface from
// left to right in the entity's space (a few points per hill; the road runs a smooth curve
// through them). On creation it builds, under its entity, the ground in chunks (a dark
// outline on top, a grass band, soil below down to `_Bottom`), the one-sided chain collider
// the wheels roll on (tag the entity "Land"), and decorations scattered along the surface.
//
//   { "type": "Road", "_Points": [[-20, 0], [0, 0], [30, 2.5], [60, 0]], "_Decor": ["meadow/tuft"] }
//
// `_Gaps` cuts open stretches out of it, [from, to] in x: the road there is neither drawn nor
// collided, and each run of surface between gaps ends in a cliff down to `_Bottom` that its
// collider follows, so a bus that falls in cannot pass into the ground. Whatever spans a gap
// (a bridge, a drawbridge, stones that break) is placed on the road at the gap's left edge;
// HeightAt still gives the curve's height across a gap, where its deck belongs.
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
    std::vector<Vec2> _Gaps;             // open stretches, (from x, to x), left to right

    // The smoothed surface (built on creation), left to right, gaps included.
    const std::vector<Vec2>& surface() const { return m_surface; }
    // The stretches of surface between the gaps, each left to right (one without gaps).
    const std::vector<std::vector<Vec2>>& runs() const { return m_runs; }
    // The surface height at x (local); the nearest end beyond the ends.
    float HeightAt(float x) const;
    // Whether x (local) lies in a gap: no ground to stand on.
    bool InGap(float x) const;
    // Where templates placed "onRoad" stand: the smoothed surface, answered from `_Points`
    // before the road is built too; none inside a gap (its edges are surface).
    std::optional<float> SurfaceTop(float worldX) override;

    void Awake() override;
    void Reflect(Fields& f) override;

    // A smooth curve through `points` that never overshoots them (flat stays flat), sampled
    // about every `step`.
    static std::vector<Vec2> Smooth(const std::vector<Vec2>& points, float step);

private:
    void CheckGaps();
    void CutRuns();
    void BuildGround();
    void BuildGround(const std::vector<Vec2>& run, int& chunk);
    void BuildCollider();
    void BuildDecor();
    void Scatter(const std::vector<std::string>& sprites, float every, uint32_t seed, bool inSoil);
    std::vector<Vec2> m_surface;
    std::vector<std::vector<Vec2>> m_runs;
};

}  // namespace sr
