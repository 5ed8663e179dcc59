#pragma once
// Physics: 3D ray casts against mesh colliders, reporting where on the mesh's texture the
// ray landed. Both faces of a triangle are hit.
#include <limits>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"  // Ray

namespace sr {

class MeshCollider;

struct RaycastHit {
    MeshCollider* collider = nullptr;
    Vec3 point, normal;
    float distance = 0;
    Vec2 textureCoord;      // interpolated from the triangle's uv
    Vec3 barycentricCoordinate;
    int triangleIndex = -1;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // The nearest mesh collider hit within maxDistance on the given layers (the ray's
    // direction is normalised here if it is not already).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = -1);
    // Engine use: the live mesh colliders.
    static void Register(MeshCollider& c, bool live);
};

}  // namespace sr
