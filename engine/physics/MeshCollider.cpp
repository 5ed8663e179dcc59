/*
 * Keeps a triangle mesh in local space and hands out its vertices in world space, computed on
 * demand. It enters the ray cast list when enabled and leaves it when disabled.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/physics/Physics.h"

namespace sr {

SR_COMPONENT(MeshCollider);

void MeshCollider::Reflect(Fields& f) {
    f("vertices", vertices);
    f("uv", uv);
    f("triangles", triangles);
}

void MeshCollider::OnEnable() { Physics::Register(*this, true); }
void MeshCollider::OnDisable() { Physics::Register(*this, false); }

void MeshCollider::SetMesh(std::vector<Vec3> v, std::vector<Vec2> texcoords, std::vector<int32_t> tris) {
    vertices = std::move(v);
    uv = std::move(texcoords);
    triangles = std::move(tris);
    m_dirty = true;
}

const std::vector<Vec3>& MeshCollider::worldVertices() const {
    uint64_t v = transform().version();
    // The size test catches vertices added or removed directly; m_dirty covers a SetMesh with the
    // same count on an unmoved entity.
    if (m_dirty || v != m_version || m_world.size() != vertices.size()) {
        const Mat4& m = transform().localToWorldMatrix();
        m_world.resize(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) m_world[i] = m.MultiplyPoint3x4(vertices[i]);
        m_version = v;
        m_dirty = false;
    }
    return m_world;
}

}  // namespace sr
