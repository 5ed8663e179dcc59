/*
 * Builds a collider's fixtures and takes them down again. Attach picks a host, the nearest rigid
 * body or else a static body made for this collider, lets the subclass add its outline through
 * BuildShapes, then records the map, scale, transform version and key it built from. Detach undoes
 * this, and Refresh runs both in turn to apply changed fields. Attach needs a current
 * PhysicsWorld; without one it logs a warning and the collider stays detached.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>
#include <cstring>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr {

void Collider2D::Reflect(Fields& f) {
    f("isTrigger", isTrigger);
    f("offset", offset);
    f("friction", friction);
    f("bounciness", bounciness);
}

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }

void Collider2D::OnDestroy() {
    Detach();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ForgetCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    Refresh();
}

void Collider2D::SetOffset(Vec2 o) {
    offset = o;
    Refresh();
}

void Collider2D::Refresh() {
    if (!m_attached) return;
    Detach();
    Attach();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once attached, the answer is the host the fixtures are on, even if the hierarchy has changed
    // since. Attach calls this while still detached, so it searches afresh.
    return m_attached ? m_host : Rigidbody2D::NearestBody(entity());
}

static void StoreMap(float (&dst)[6], const Affine2& m) {
    // HostMoved lists the entries in this same order; the two must stay in step.
    float v[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    std::memcpy(dst, v, sizeof v);
}

void Collider2D::Attach() {
    if (m_attached) return;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        Log::Warning("Collider2D on '" + entity().name + "': no physics world is running");
        return;
    }
    Rigidbody2D* rb = attachedRigidbody();
    b2Body* host = rb ? rb->EnsureBody() : nullptr;
    const Transform* frame = &transform();
    if (host) {
        m_host = rb;
        // Remembers this collider's slot so that Detach can leave the list without searching it.
        m_hostIndex = int32_t(rb->m_hosted.size());
        rb->m_hosted.push_back(this);
        frame = &rb->transform();
    } else {
        m_host = nullptr;
        Pose2 p = Pose2::Of(transform());
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position = ToB2(p.position);
        bd.angle = p.angle * kDeg2Rad;
        m_ownBody = w->world().CreateBody(&bd);
        host = m_ownBody;
    }
    Affine2 map = Affine2::Between(transform(), frame);
    StoreMap(m_hostPose, map);
    b2FixtureDef def;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger;
    def.density = isTrigger ? 0.f : 1.f;  // triggers do not move the centre of mass
    m_layer = entity().layer;
    m_fixtures.clear();
    ShapeBuilder builder(*host, map, def, *this, m_fixtures);
    BuildShapes(builder);
    m_version = transform().version();
    m_scale = transform().lossyScale();
    m_built = Key();
    m_attached = true;
    w->AddCollider(*this);
    if (m_host) m_host->ApplyMass();
    w->WakeOverlapping(m_fixtures);
}

void Collider2D::Detach() {
    if (!m_attached) return;
    // Cleared first, so a nested call to Detach returns at once.
    m_attached = false;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) {
        for (b2Fixture* f : m_fixtures) w->DestroyFixture(*f);  // ends its contacts
        if (m_ownBody) w->DestroyBody(*m_ownBody);
    }
    m_fixtures.clear();
    m_ownBody = nullptr;
    Rigidbody2D* host = m_host;
    m_host = nullptr;
    if (host && m_hostIndex >= 0 && size_t(m_hostIndex) < host->m_hosted.size() &&
        host->m_hosted[size_t(m_hostIndex)] == this) {
        auto& list = host->m_hosted;
        // Removal by swap: taking A out of [A, B, C] moves C to slot 0, sets C's index to 0 and
        // drops the last slot.
        list[size_t(m_hostIndex)] = list.back();
        list[size_t(m_hostIndex)]->m_hostIndex = m_hostIndex;
        list.pop_back();
    }
    // Reset after the swap, which writes the old index back when this collider was itself the last
    // entry.
    m_hostIndex = -1;
    if (w) {
        w->RemoveCollider(*this);
        // A body going with this collider (its entity's tear-down) needs no new mass.
        if (host && host->m_body && !host->entity().destroying()) host->ApplyMass();
        w->Flush();
    }
}

bool Collider2D::HostMoved() const {
    const Transform* frame = m_host ? &m_host->transform() : &transform();
    Affine2 m = Affine2::Between(transform(), frame);
    float v[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (int i = 0; i < 6; ++i)
        if (std::fabs(v[i] - m_hostPose[i]) > 1e-4f) return true;
    return false;
}

bool ShapeKey::operator==(const ShapeKey& o) const {
    // Compares bits, so a NaN field equals its own copy and does not count as a change.
    return count == o.count && stamp == o.stamp && std::memcmp(values, o.values, sizeof(float) * size_t(count)) == 0;
}

// Five shared values leave three places for Describe; Add silently drops anything past the eighth.
ShapeKey Collider2D::Key() const {
    ShapeKey k;
    k.Add(isTrigger ? 1.f : 0.f);
    k.Add(friction);
    k.Add(bounciness);
    Vec2 o = offset;
    k.Add(o.x);
    k.Add(o.y);
    Describe(k);
    return k;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    for (b2Fixture* f : m_fixtures)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

// Returns false and leaves min and max untouched when there are no fixtures.
bool Collider2D::Bounds(Vec2& min, Vec2& max) const {
    bool any = false;
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    for (b2Fixture* f : m_fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            // The first box is copied, not combined: joining (5, 5)-(6, 6) with the zeroed box
            // would stretch the result to the origin.
            if (any) box.Combine(a);
            else box = a;
            any = true;
        }
    if (any) {
        min = FromB2(box.lowerBound);
        max = FromB2(box.upperBound);
    }
    return any;
}

}  // namespace sr
