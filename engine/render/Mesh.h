#pragma once
// Mesh: textured triangles in local space. Edit the arrays in place and call MarkChanged()
// (or the setters): renderers and colliders compare version().
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ChangeWatch.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture.h"

namespace sr {

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color32> colors;  // empty: white
    std::vector<int> triangles;   // three indices per triangle

    void SetVertices(std::vector<Vec3> v) { vertices = std::move(v); MarkChanged(); }
    void SetUVs(std::vector<Vec2> v) { uv = std::move(v); MarkChanged(); }
    void SetColors(std::vector<Color32> c) { colors = std::move(c); MarkChanged(); }
    void SetTriangles(std::vector<int> t) { triangles = std::move(t); MarkChanged(); }
    void Clear();
    void MarkChanged();
    uint64_t version() const { return m_version; }
    // Tells its watchers of the next MarkChanged.
    ChangeWatch& changeWatch() const { return m_changeWatch; }

    // Local bounds, recomputed when the version changes.
    const Bounds& bounds() const;
    // False (and an error naming the mesh) when arrays disagree or an index is out of range.
    bool Valid() const;

private:
    uint64_t m_version = NextVersion();
    static uint64_t NextVersion();
    mutable uint64_t m_boundsVersion = 0;
    mutable Bounds m_bounds;
    mutable ChangeWatch m_changeWatch;
};

}  // namespace sr
