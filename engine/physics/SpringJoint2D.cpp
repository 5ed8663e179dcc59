/*
 * Drives a Box2D distance joint from the component's fields. Create makes a bare joint and leaves
 * length, bounds and spring to Apply, which records what it applied in m_applied. SyncFields
 * compares that record with a fresh one from Wanted and runs Apply again only when they differ.
 */
#include "engine/physics/SpringJoint2D.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(SpringJoint2D);

void JointDistanceLimits2D::Reflect(Fields& f) {
    f("min", min);
    f("max", max);
}

void SpringJoint2D::Reflect(Fields& f) {
    Joint2D::Reflect(f);
    f("autoConfigureDistance", autoConfigureDistance);
    f("distance", distance);
    f("frequency", frequency);
    f("dampingRatio", dampingRatio);
    f("useLimits", useLimits);
    f("limits", limits);
}

b2Joint* SpringJoint2D::Create(b2Body& a, b2Body& b, Vec2 worldA, Vec2 worldB) {
    if (autoConfigureDistance) distance = Vec2::Distance(worldA, worldB);
    b2DistanceJointDef d;
    d.bodyA = &a;
    d.bodyB = &b;
    d.localAnchorA = a.GetLocalPoint(ToB2(worldA));
    d.localAnchorB = b.GetLocalPoint(ToB2(worldB));
    d.collideConnected = enableCollision;
    // Stored before Apply runs, because Apply and Wanted both reach the joint through m_joint;
    // with it null, Apply would return at once.
    m_joint = a.GetWorld()->CreateJoint(&d);
    m_applied = {};
    Apply();
    return m_joint;
}

SpringJoint2D::Applied SpringJoint2D::Wanted() const {
    Applied w{distance, frequency, dampingRatio, useLimits, limits};
    // Stiffness is worked out from the masses, so a mass change alone must make the records
    // differ.
    if (auto* j = static_cast<b2DistanceJoint*>(m_joint)) {
        w.massA = j->GetBodyA()->GetMass();
        w.massB = j->GetBodyB()->GetMass();
    }
    return w;
}

void SpringJoint2D::Apply() {
    auto* j = static_cast<b2DistanceJoint*>(m_joint);
    if (!j) return;
    m_applied = Wanted();
    // Box2D keeps lengths apart from zero and the minimum at or below the maximum; widen first
    // so that neither bound is clamped by the old other one.
    float lo = 0, hi = FLT_MAX;
    if (useLimits) {
        // Swapped or negative limits still give a valid range: 5 and 2 become 2 to 5, -3 and 4
        // become 0 to 4.
        lo = std::max(0.f, std::min(limits.min, limits.max));
        hi = std::max(lo, std::max(limits.min, limits.max));
    } else if (frequency <= 0) {
        // Equal bounds make the length rigid; with limits on, this branch is skipped and the
        // anchors move freely between them.
        lo = hi = distance;  // a rod
    }
    j->SetLength(std::max(distance, 0.f));
    j->SetMinLength(0);
    j->SetMaxLength(hi);
    j->SetMinLength(lo);
    if (frequency > 0) {
        float stiffness, damping;
        b2LinearStiffness(stiffness, damping, frequency, dampingRatio, j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
    } else {
        j->SetStiffness(0);
        j->SetDamping(0);
    }
    // A sleeping body would not react to the new settings until something else woke it.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void SpringJoint2D::SyncFields() {
    Joint2D::SyncFields();
    if (m_joint && !(Wanted() == m_applied)) Apply();
}

float SpringJoint2D::jointLength() const {
    auto* j = static_cast<b2DistanceJoint*>(m_joint);
    return j ? j->GetCurrentLength() : 0.f;
}

}  // namespace sr
