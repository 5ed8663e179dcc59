#pragma once
// What a collision hook receives: the other collider, its entity and body, the contact
// points and the relative velocity. Built for each receiver, so "other" is always the far side.
#include <vector>

#include "engine/core/Math.h"

namespace sr {

class Collider2D;
class Rigidbody2D;
class Entity;

struct ContactPoint2D {
    Vec2 point;       // world space
    Vec2 normal;      // from the other collider towards this one
    float separation = 0;  // negative while overlapping
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body (null for a static collider)
    Rigidbody2D* otherRigidbody = nullptr;
    Entity* entity = nullptr;             // the other collider's entity
    std::vector<ContactPoint2D> contacts; // empty on exit
    Vec2 relativeVelocity;                // other's velocity minus this side's, at the first contact
    bool enabled = true;
    int contactCount() const { return int(contacts.size()); }
};

}  // namespace sr
