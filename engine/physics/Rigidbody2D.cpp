/*
 * Keeps one Box2D body in step with a component's settings. The settings live in the component,
 * and EnsureBody builds the body from them when it is first needed. Setters store the value and
 * pass it on if a body exists. Enabling places the body at the entity's pose and adopts colliders
 * below it, disabling only switches it off, and destruction first refreshes the colliders it
 * hosts. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace sr {

SR_COMPONENT(Rigidbody2D);

static b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

static bool Has(RigidbodyConstraints2D c, RigidbodyConstraints2D bit) { return (int32_t(c) & int32_t(bit)) != 0; }

void Rigidbody2D::Reflect(Fields& f) {
    f("bodyType", m_type);
    f("simulated", m_simulated);
    f("mass", m_mass);
    f("drag", m_drag);
    f("angularDrag", m_angularDrag);
    f("gravityScale", m_gravityScale);
    f("constraints", m_constraints);
    f("centerOfMass", m_centerOfMass);
}

// Only a non-zero stored centre counts as custom. The centerOfMass setter differs: (0, 0) set
// there is custom too.
void Rigidbody2D::Awake() {
    if (m_centerOfMass.x != 0 || m_centerOfMass.y != 0) m_customCenter = true;
}

void Rigidbody2D::OnEnable() {
    b2Body* b = EnsureBody();
    if (!b) return;
    // Wherever the entity went while it was off, the body starts there.
    Pose2 p = Pose2::Of(transform());
    b->SetTransform(sr::ToB2(p.position), p.angle * kDeg2Rad);
    m_lastX = p.position.x, m_lastY = p.position.y, m_lastAngle = p.angle;
    m_frozenAt = p.position;
    m_version = transform().version();
    // A body with m_simulated false stays switched off even though the component is enabled.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->EnableBody(*b, m_simulated);
    AdoptColliders();
}

// The body is kept and only switched off, so OnEnable can use it again.
void Rigidbody2D::OnDisable() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!m_body || !w) return;
    w->EnableBody(*m_body, false);  // ends its contacts
    w->Flush();
}

void Rigidbody2D::OnDestroy() {
    // Set before DestroyBody, so that NearestBody skips this body and EnsureBody refuses to make a
    // new one while the colliders are refreshed.
    m_dying = true;
    DestroyBody();
}

// Returns null when there is no world or the component is being destroyed, so callers must check
// before using m_body.
b2Body* Rigidbody2D::EnsureBody() {
    if (m_body) return m_body;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || m_dying) return nullptr;
    Pose2 p = Pose2::Of(transform());
    b2BodyDef bd;
    bd.type = ToB2(m_type);
    bd.position = sr::ToB2(p.position);
    bd.angle = p.angle * kDeg2Rad;
    bd.linearDamping = m_drag;
    bd.angularDamping = m_angularDrag;
    bd.gravityScale = m_gravityScale;
    bd.fixedRotation = Has(m_constraints, RigidbodyConstraints2D::FreezeRotation);
    bd.enabled = m_simulated;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = w->world().CreateBody(&bd);
    m_lastX = p.position.x, m_lastY = p.position.y, m_lastAngle = p.angle;
    m_frozenAt = p.position;
    m_version = transform().version();
    w->AddBody(*this);
    ApplyMass();
    return m_body;
}

void Rigidbody2D::DestroyBody() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!m_body || !w) {
        m_body = nullptr;
        return;
    }
    // Colliders left below go to the next body up, or stand still.
    std::vector<Collider2D*> hosted = m_hosted;
    // The loop runs over a copy, so a refresh that changes m_hosted cannot upset it. The host test
    // skips colliders that have already moved on.
    for (Collider2D* c : hosted)
        if (c->m_host == this) c->Refresh();
    w->RemoveBody(*this);
    w->DestroyBody(*m_body);  // its joints go with it
    m_body = nullptr;
    // Comes last, so that any exit handler it runs finds m_body already null.
    w->Flush();
}

// The entity's own components are tried before its parents'. A disabled body still counts, since
// only destroyed or dying ones are passed over.
Rigidbody2D* Rigidbody2D::NearestBody(const Entity& from) {
    for (const Entity* e = &from; e; e = e->parent())
        for (const auto& c : e->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->destroyed() && !rb->m_dying) return rb;
    return nullptr;
}

void Rigidbody2D::AdoptColliders() {
    if (!PhysicsWorld::Current()) return;
    struct Walk {
        std::vector<Collider2D*> found;
        void Visit(Entity& e, bool top) {
            if (!top)
                for (const auto& c : e.components())
                    if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->destroyed() && !rb->m_dying)
                        return;  // from here down the colliders are that body's
            for (const auto& c : e.components())
                if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && !col->destroyed()) found.push_back(col);
            for (Transform* ch : e.transform().children()) Visit(ch->entity(), false);
        }
    } walk;
    // The list's room is kept between calls: a pooled body switched on again allocates nothing
    // (a call made from inside one finds the room taken and makes its own).
    static thread_local std::vector<Collider2D*> room;
    walk.found.swap(room);
    walk.found.clear();
    walk.Visit(entity(), true);
    // Refreshing waits until the walk is over, so it cannot disturb the component lists being
    // read. NearestBody also settles the case of two bodies on one entity: the first in component
    // order wins.
    for (Collider2D* c : walk.found)
        if (c->m_attached && c->m_host != this && NearestBody(c->entity()) == this) c->Refresh();
    walk.found.clear();
    room.swap(walk.found);
}

// Box2D derives mass from fixture densities; this scales the result to m_mass. Box2D gives inertia
// about the body origin, so it is moved to the centre, scaled, then moved back out. With shape
// mass 2, inertia 3, centre (1, 0) and m_mass 6: (3 - 2) * 3 = 3 about the centre, and 3 + 6 = 9
// is handed over.
void Rigidbody2D::ApplyMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    m_body->ResetMassData();
    b2MassData md;
    m_body->GetMassData(&md);
    bool shaped = false;
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) shaped |= f->GetDensity() > 0;
    // Box2D would turn a mass of zero or less into 1, so a tiny positive one is used.
    float m = m_mass > 0 ? m_mass : 1e-4f;
    b2Vec2 centre = m_customCenter ? sr::ToB2(m_centerOfMass) : (shaped ? md.center : b2Vec2(0, 0));
    float aboutCentre = shaped ? (md.I - md.mass * b2Dot(md.center, md.center)) * (m / md.mass) : 0.1f * m;
    b2MassData out;
    out.mass = m;
    out.center = centre;
    out.I = aboutCentre + m * b2Dot(centre, centre);
    m_body->SetMassData(&out);
}

void Rigidbody2D::bodyType(RigidbodyType2D t) {
    m_type = t;
    if (!m_body || m_body->GetType() == ToB2(t)) return;
    m_body->SetType(ToB2(t));  // Box2D ends and re-finds the contacts
    // SetType recomputes mass from the densities, so m_mass has to be applied again.
    ApplyMass();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
}

void Rigidbody2D::simulated(bool s) {
    m_simulated = s;
    PhysicsWorld* w = PhysicsWorld::Current();
    // While the component is inactive the value is only stored; OnEnable applies it.
    if (!m_body || !w || !isActiveAndEnabled()) return;
    w->EnableBody(*m_body, s);
    w->Flush();
}

Vec2 Rigidbody2D::position() const { return m_body ? FromB2(m_body->GetPosition()) : transform().position().xy(); }
float Rigidbody2D::rotation() const { return m_body ? m_body->GetAngle() * kRad2Deg : Pose2::Of(transform()).angle; }

void Rigidbody2D::MovePosition(Vec2 p) {
    if (!EnsureBody()) return;
    float dt = Time::fixedDeltaTime();
    // The velocity that covers the distance in one fixed step: 0.1 units at 0.02 s gives 5 units
    // per second. The body does not move until the world steps.
    m_body->SetLinearVelocity(sr::ToB2((p - position()) / dt));
    m_body->SetAwake(true);
    m_moveQueued = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!EnsureBody()) return;
    m_body->SetAngularVelocity(DeltaAngle(rotation(), degrees) * kDeg2Rad / Time::fixedDeltaTime());
    m_body->SetAwake(true);
    m_moveQueued = true;
}

Vec2 Rigidbody2D::velocity() const { return m_body ? FromB2(m_body->GetLinearVelocity()) : Vec2{}; }
void Rigidbody2D::velocity(Vec2 v) {
    if (EnsureBody()) m_body->SetLinearVelocity(sr::ToB2(v));
}
float Rigidbody2D::angularVelocity() const { return m_body ? m_body->GetAngularVelocity() * kRad2Deg : 0.f; }
void Rigidbody2D::angularVelocity(float d) {
    if (EnsureBody()) m_body->SetAngularVelocity(d * kDeg2Rad);
}

void Rigidbody2D::mass(float m) {
    m_mass = m;
    ApplyMass();
}
// GetInertia is about the body origin, so mass times squared centre distance is taken off: 9 - 6 *
// 1 = 3 for mass 6 centred at (1, 0).
float Rigidbody2D::inertia() const { return m_body ? m_body->GetInertia() - m_body->GetMass() * b2Dot(m_body->GetLocalCenter(), m_body->GetLocalCenter()) : 0.f; }

Vec2 Rigidbody2D::centerOfMass() const { return m_body ? FromB2(m_body->GetLocalCenter()) : m_centerOfMass; }
void Rigidbody2D::centerOfMass(Vec2 local) {
    m_centerOfMass = local;
    m_customCenter = true;
    ApplyMass();
}
Vec2 Rigidbody2D::worldCenterOfMass() const {
    return m_body ? FromB2(m_body->GetWorldCenter()) : transform().TransformPoint(Vec3(m_centerOfMass)).xy();
}

void Rigidbody2D::gravityScale(float g) {
    m_gravityScale = g;
    // A sleeping body would not feel the new gravity until something woke it.
    if (m_body) m_body->SetGravityScale(g), m_body->SetAwake(true);
}
void Rigidbody2D::drag(float d) {
    m_drag = d;
    if (m_body) m_body->SetLinearDamping(d);
}
void Rigidbody2D::angularDrag(float d) {
    m_angularDrag = d;
    if (m_body) m_body->SetAngularDamping(d);
}

bool Rigidbody2D::freezeRotation() const { return Has(m_constraints, RigidbodyConstraints2D::FreezeRotation); }
void Rigidbody2D::freezeRotation(bool f) {
    // Clears just this bit and then sets it if asked, leaving the other constraints as they were.
    int32_t c = int32_t(m_constraints) & ~int32_t(RigidbodyConstraints2D::FreezeRotation);
    constraints(RigidbodyConstraints2D(c | (f ? int32_t(RigidbodyConstraints2D::FreezeRotation) : 0)));
}
void Rigidbody2D::constraints(RigidbodyConstraints2D c) {
    m_constraints = c;
    m_frozenAt = position();
    if (!m_body) return;
    bool fixed = Has(c, RigidbodyConstraints2D::FreezeRotation);
    if (m_body->IsFixedRotation() != fixed) {
        m_body->SetFixedRotation(fixed);
        // SetFixedRotation also resets the mass data from the densities, which would lose m_mass.
        ApplyMass();
    }
    m_body->SetAwake(true);
}

// An impulse changes velocity at once, so 6 on mass 2 adds 3. A force gathers until the next step
// and acts over its duration.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!EnsureBody()) return;
    if (mode == ForceMode2D::Impulse) m_body->ApplyLinearImpulseToCenter(sr::ToB2(force), true);
    else m_body->ApplyForceToCenter(sr::ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
    // Needed before AddForce's own check, because m_body is used here to turn the force from local
    // to world axes.
    if (!EnsureBody()) return;
    AddForce(FromB2(m_body->GetWorldVector(sr::ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 p, ForceMode2D mode) {
    if (!EnsureBody()) return;
    if (mode == ForceMode2D::Impulse) m_body->ApplyLinearImpulse(sr::ToB2(force), sr::ToB2(p), true);
    else m_body->ApplyForce(sr::ToB2(force), sr::ToB2(p), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!EnsureBody()) return;
    if (mode == ForceMode2D::Impulse) m_body->ApplyAngularImpulse(torque, true);
    else m_body->ApplyTorque(torque, true);
}

// Includes the part due to spin, so points away from the centre of mass differ from velocity().
Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const {
    return m_body ? FromB2(m_body->GetLinearVelocityFromWorldPoint(sr::ToB2(p))) : Vec2{};
}
// Local to world, while GetVector goes the other way. Both rotate only, and without a body return
// the input unchanged.
Vec2 Rigidbody2D::GetRelativeVector(Vec2 v) const {
    return m_body ? FromB2(m_body->GetWorldVector(sr::ToB2(v))) : v;
}
Vec2 Rigidbody2D::GetVector(Vec2 v) const { return m_body ? FromB2(m_body->GetLocalVector(sr::ToB2(v))) : v; }

bool Rigidbody2D::IsAwake() const { return m_body && m_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (m_body) m_body->SetAwake(true);
}
// Box2D also zeroes the velocities and pending forces of a body put to sleep.
void Rigidbody2D::Sleep() {
    if (m_body) m_body->SetAwake(false);
}

}  // namespace sr
