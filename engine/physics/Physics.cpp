/*
 * Casts a ray against each triangle of the registered mesh colliders and keeps the nearest hit.
 * Register maintains the shared list that Raycast walks, and world-space vertices come from each
 * collider's own cache.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/physics/MeshCollider.h"

namespace sr {

namespace {
// A function-local static is built on first use, so registering works whatever the order of static
// initialisation.
std::vector<MeshCollider*>& Live() {
    static std::vector<MeshCollider*> live;
    return live;
}
}  // namespace

void Physics::Register(MeshCollider& c, bool live) {
    auto& l = Live();
    // Erasing first keeps a single entry when a collider is registered twice.
    std::erase(l, &c);
    if (live) l.push_back(&c);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Vec3 dir = ray.direction.Normalized();
    if (dir.Length() == 0) return false;
    bool found = false;
    float best = maxDistance;
    for (MeshCollider* mc : Live()) {
        if (!((uint32_t(layerMask) >> (mc->entity().layer & 31)) & 1u)) continue;
        const std::vector<Vec3>& v = mc->worldVertices();
        const std::vector<int32_t>& t = mc->triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            int32_t i0 = t[i], i1 = t[i + 1], i2 = t[i + 2];
            // Triangles with an index outside the vertex array are skipped, not read.
            if (i0 < 0 || i1 < 0 || i2 < 0 || size_t(std::max({i0, i1, i2})) >= v.size()) continue;
            // Moller-Trumbore, both faces.
            Vec3 e1 = v[size_t(i1)] - v[size_t(i0)], e2 = v[size_t(i2)] - v[size_t(i0)];
            Vec3 p = Vec3::Cross(dir, e2);
            float det = Vec3::Dot(e1, p);
            // A determinant near zero means the ray runs parallel to the triangle or the triangle
            // has no area.
            if (std::fabs(det) < 1e-12f) continue;
            float inv = 1.f / det;
            Vec3 s = ray.origin - v[size_t(i0)];
            float u = Vec3::Dot(s, p) * inv;
            if (u < -1e-6f || u > 1 + 1e-6f) continue;
            Vec3 q = Vec3::Cross(s, e1);
            float w = Vec3::Dot(dir, q) * inv;
            if (w < -1e-6f || u + w > 1 + 1e-6f) continue;
            float d = Vec3::Dot(e2, q) * inv;
            // best starts at maxDistance and shrinks with each hit, so later triangles must be at
            // least as near.
            if (d < 0 || d > best) continue;
            best = d;
            found = true;
            hit.collider = mc;
            hit.distance = d;
            hit.point = ray.origin + dir * d;
            Vec3 n = Vec3::Cross(e1, e2).Normalized();
            hit.normal = Vec3::Dot(n, dir) > 0 ? -n : n;  // facing the ray
            // Weights follow the order i0, i1, i2: u = 0.25 and w = 0.25 give {0.5, 0.25, 0.25}.
            hit.barycentricCoordinate = {1 - u - w, u, w};
            hit.triangleIndex = int(i / 3);
            const std::vector<Vec2>& uv = mc->uv;
            if (uv.size() == v.size())
                hit.textureCoord = uv[size_t(i0)] * (1 - u - w) + uv[size_t(i1)] * u + uv[size_t(i2)] * w;
            else
                hit.textureCoord = {};
        }
    }
    return found;
}

}  // namespace sr
