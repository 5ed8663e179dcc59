/*
 * Ties the life of a Box2D joint to a component: enabling builds it, disabling or destroying the
 * component frees it. Rebuild drops any earlier joint, works out both anchors in world space and
 * lets the subclass make the joint through Create. It also records the fields it used, and
 * SyncFields rebuilds when one of them no longer matches.
 */
#include "engine/physics/Joint2D.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr {

void JointMotor2D::Reflect(Fields& f) {
    f("motorSpeed", motorSpeed);
    f("maxMotorTorque", maxMotorTorque);
}

void Joint2D::Reflect(Fields& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("connectedAnchor", connectedAnchor);
    f("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    f("enableCollision", enableCollision);
}

void Joint2D::OnEnable() { Rebuild(); }
void Joint2D::OnDisable() { Destroy(); }
void Joint2D::OnDestroy() { Destroy(); }

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::Rebuild() {
    Destroy();
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !isActiveAndEnabled()) return;
    Rigidbody2D* own = attachedRigidbody();
    b2Body* a = own ? own->body() : nullptr;
    if (!a) {
        Log::Warning(std::string(TypeName()) + " on '" + entity().name + "' needs a Rigidbody2D on its entity");
        return;
    }
    Vec2 worldA = FromB2(a->GetWorldPoint(ToB2(anchor)));
    b2Body* b = nullptr;
    Vec2 worldB;
    if (Rigidbody2D* other = connectedBody.get()) {
        b = other->body();
        if (!b || b == a) return;
        // The world point of `anchor` goes into b's space here and back out below, so both anchors
        // start at one place. With b unrotated at (2, 0) and worldA at (3, 0), connectedAnchor
        // becomes (1, 0).
        if (autoConfigureConnectedAnchor) connectedAnchor = FromB2(b->GetLocalPoint(ToB2(worldA)));
        worldB = FromB2(b->GetWorldPoint(ToB2(connectedAnchor)));
    } else {
        b2BodyDef bd;  // static, at the origin: its local space is the world
        m_ground = w->world().CreateBody(&bd);
        b = m_ground;
        if (autoConfigureConnectedAnchor) connectedAnchor = worldA;
        worldB = connectedAnchor;
    }
    m_joint = Create(*a, *b, worldA, worldB);
    m_builtBody = connectedBody.id();
    m_builtAnchor = anchor;
    // Recorded after the automatic anchor is worked out; otherwise SyncFields would take that
    // result for an edit and rebuild.
    m_builtConnectedAnchor = connectedAnchor;
    m_builtCollision = enableCollision;
    if (m_joint) {
        m_joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        w->AddJoint(*this);
    }
}

void Joint2D::SyncFields() {
    if (!(connectedBody.id() == m_builtBody) || !(anchor == m_builtAnchor) ||
        !(connectedAnchor == m_builtConnectedAnchor) || enableCollision != m_builtCollision)
        Rebuild();
}

void Joint2D::Destroy() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) {
        // Joint before ground body, because Box2D destroys a body's joints along with it.
        if (m_joint) w->world().DestroyJoint(m_joint);
        if (m_ground) w->DestroyBody(*m_ground);
        w->RemoveJoint(*this);
    }
    m_joint = nullptr;
    m_ground = nullptr;
}

}  // namespace sr
