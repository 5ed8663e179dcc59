/*
 * Builders without state of their own: each call makes an entity or adds one physics component to
 * it, sets it up and hands back a plain pointer, so a test can go on adjusting the result. Nothing
 * here frees what it returns.
 */
#pragma once
// Small builders for tests that put bodies and colliders on entities by hand.
#include <string>

#include "engine/core/Entity.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr {

struct BodyBuilders {
    Entity* Make(const std::string& name, Vec3 at = {}, Entity* parent = nullptr) {
        Entity* e = Entity::Create(name, parent);
        e->transform().position(at);
        return e;
    }
    Rigidbody2D* Body(Entity* e, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = e->AddComponent<Rigidbody2D>();
        rb->bodyType(type);
        return rb;
    }
    BoxCollider2D* Box(Entity* e, Vec2 size, bool trigger = false) {
        auto* c = e->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        // Refresh comes after size and isTrigger are written, so that it works from the final
        // values.
        c->Refresh();
        return c;
    }
    CircleCollider2D* Circle(Entity* e, float radius, bool trigger = false) {
        auto* c = e->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        c->Refresh();
        return c;
    }
};

}  // namespace sr
