#pragma once
// Collider2D: the outline an entity touches with. It belongs to the nearest Rigidbody2D on
// its entity or above it; without one it stands still in the world (a static collider).
// Tag and layer are the entity's. Disabling it, making it a trigger, changing its layer or
// destroying it while it touches something raises the matching exit at once. A change of
// shape (its fields, offset or the entity's scale) rebuilds it: its touches end and start anew.
// Fields written directly are noticed at the next fixed step by comparing a short key (the
// small fields and an outline's edit stamp, see ShapePoints), never by reading the outline.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace sr {

class Rigidbody2D;
class ShapeBuilder;
class PhysicsWorld;

// What a shape was built from, in a few numbers: the small fields and an outline's edit stamp.
struct ShapeKey {
    static constexpr int kMax = 8;
    float values[kMax] = {};
    int count = 0;
    uint64_t stamp = 0;
    void Add(float v) {
        if (count < kMax) values[count++] = v;
    }
    bool operator==(const ShapeKey& o) const;
};

class Collider2D : public Component {
public:
    // --- designer fields ---
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Switchable at run time: the contact ends as a collision and starts again as a trigger.
    void SetTrigger(bool trigger);
    void SetOffset(Vec2 o);
    // The body this collider moves with (null when it is static).
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space bounds of the collider's fixtures (min, max); empty when not in the world.
    bool Bounds(Vec2& min, Vec2& max) const;

    // Rebuilds the fixtures now. Fields changed from code are picked up by the next fixed
    // step anyway; this makes the change (and the exits it causes) immediate.
    void Refresh();

protected:
    // Outline in the entity's local space, offset included.
    virtual void BuildShapes(ShapeBuilder& b) const = 0;
    // Adds the shape's own fields to the key (an outline adds its stamp), so that a change
    // made from code is noticed without reading the outline.
    virtual void Describe(ShapeKey& key) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    void Attach();
    void Detach();
    bool HostMoved() const;  // pose relative to the host body changed since the fixtures were made
    ShapeKey Key() const;
    bool FieldsChanged() const { return !(Key() == m_built); }

    std::vector<b2Fixture*> m_fixtures;
    b2Body* m_ownBody = nullptr;   // static body when no Rigidbody2D hosts this collider
    Rigidbody2D* m_host = nullptr; // valid while m_fixtures are on its body
    int m_layer = 0;               // entity layer the filter last saw
    uint64_t m_version = 0;        // transform version the fixtures were built from
    float m_hostPose[6] = {};      // collider-to-host map the fixtures were built from
    Vec3 m_scale{1, 1, 1};         // entity scale the fixtures were built with
    ShapeKey m_built;              // the fields the fixtures were built from
    uint32_t m_listenStep = 0;     // the step m_listens was found in
    bool m_listens = false;
    bool m_attached = false;
    int32_t m_listIndex = -1;      // in the world's list of colliders
    int32_t m_hostIndex = -1;      // in the host body's list of hosted colliders
};

}  // namespace sr
