#pragma once
// Physics2D: the project's 2D physics settings and queries. Layers are the entity layers of
// Document.h; which pairs of layers collide starts as the project's collision matrix
// (ProjectSettings.h) in every new world and can be changed while it runs.
#include <initializer_list>
#include <limits>

#include "engine/core/Math.h"

namespace sr {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point, normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vec2 gravity();
    static void gravity(Vec2 g);
    // Queries report triggers too unless this is off.
    static bool queriesHitTriggers;

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

    static int GetMask(std::initializer_list<const char*> layerNames);
    // The first collider containing the point (null if none).
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers);
    // What a camera ray from `origin` along `direction` (3D) meets among the colliders standing
    // between depths zNear and zFar, each where the ray crosses its own entity's depth (its
    // plane is drawn there): the nearest to the origin, solid ones before triggers. `point`
    // is where it was met.
    static Collider2D* PickAlongRay(Vec3 origin, Vec3 direction, float zNear, float zFar, Vec3& point,
                                    int layerMask = AllLayers);
    // The nearest hit along the ray within distance.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                                int layerMask = AllLayers);
};

}  // namespace sr
