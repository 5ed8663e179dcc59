#pragma once
// MeshCollider: triangles in the entity's local space with their texture coordinates, hit by
// Physics::Raycast in 3D (the paint canvas maps a finger to canvas pixels through it).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class MeshCollider : public Component {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;            // one per vertex
    std::vector<int32_t> triangles;  // three vertex indices each

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetMesh(std::vector<Vec3> v, std::vector<Vec2> texcoords, std::vector<int32_t> tris);
    // The world-space triangles, cached until the entity moves or the mesh changes.
    const std::vector<Vec3>& worldVertices() const;

private:
    mutable std::vector<Vec3> m_world;
    mutable uint64_t m_version = 0;
    mutable bool m_dirty = true;
};

}  // namespace sr
