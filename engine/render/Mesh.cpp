/*
 * Stamps each change of a mesh with a fresh version, derives the bounds on demand and checks the
 * arrays against each other. Direct edits must end in MarkChanged, or bounds() keeps returning the
 * old box.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace sr {

// Versions are unique across meshes, so (mesh, version) never repeats after a mesh is replaced.
uint64_t Mesh::NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}

void Mesh::MarkChanged() {
    // The new number is set before the watchers hear of it, so they read the new version.
    m_version = NextVersion();
    m_changeWatch.Changed();
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    MarkChanged();
}

const Bounds& Mesh::bounds() const {
    // Versions start at 1 and m_boundsVersion at 0, so the first call computes the box.
    if (m_boundsVersion != m_version) {
        m_bounds = {};
        for (const Vec3& v : vertices) m_bounds.Encapsulate(v);
        m_boundsVersion = m_version;
    }
    return m_bounds;
}

bool Mesh::Valid() const {
    auto fail = [&](const std::string& why) {
        Log::Error("Mesh '" + name + "': " + why);
        return false;
    };
    if (!uv.empty() && uv.size() != vertices.size()) return fail("uv count differs from vertex count");
    if (!colors.empty() && colors.size() != vertices.size()) return fail("colour count differs from vertex count");
    if (triangles.size() % 3) return fail("triangle index count is not a multiple of 3");
    for (int i : triangles)
        if (i < 0 || size_t(i) >= vertices.size()) return fail("triangle index " + std::to_string(i) + " out of range");
    return true;
}

}  // namespace sr
