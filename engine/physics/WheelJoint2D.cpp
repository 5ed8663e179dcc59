/*
 * Builds a Box2D wheel joint from the component's fields and keeps the two in step. Create and the
 * setters record what they applied, and SyncFields compares the fields with those records to catch
 * values written directly. Without a joint the setters only store, and Create uses the values
 * later.
 */
#include "engine/physics/WheelJoint2D.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(WheelJoint2D);

void JointSuspension2D::Reflect(Fields& f) {
    f("dampingRatio", dampingRatio);
    f("frequency", frequency);
    f("angle", angle);
}

void WheelJoint2D::Reflect(Fields& f) {
    Joint2D::Reflect(f);
    f("suspension", suspension);
    f("useMotor", useMotor);
    f("motor", motor);
}

b2Joint* WheelJoint2D::Create(b2Body& a, b2Body& b, Vec2 worldA, Vec2 worldB) {
    b2WheelJointDef d;
    d.bodyA = &a;
    d.bodyB = &b;
    d.localAnchorA = a.GetLocalPoint(ToB2(worldA));
    d.localAnchorB = b.GetLocalPoint(ToB2(worldB));
    float r = suspension.angle * kDeg2Rad;
    // The axis is in body A's own axes: 90 degrees gives (0, 1).
    d.localAxisA = b2Vec2(std::cos(r), std::sin(r));
    d.collideConnected = enableCollision;
    d.enableMotor = useMotor;
    d.motorSpeed = motor.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = motor.maxMotorTorque;
    m_builtAngle = suspension.angle;
    m_appliedMotor = motor;
    m_appliedUseMotor = useMotor;
    // m_joint must be set before ApplySpring, which does nothing without it.
    m_joint = a.GetWorld()->CreateJoint(&d);
    ApplySpring();
    return m_joint;
}

void WheelJoint2D::SyncFields() {
    Joint2D::SyncFields();
    if (!m_joint) return;
    // A changed suspension takes the setter's path; the mass check is needed only when the
    // suspension is unchanged.
    if (!(suspension == m_applied)) {
        SetSuspension(suspension);
    } else if (auto* j = static_cast<b2WheelJoint*>(m_joint);
               j->GetBodyA()->GetMass() != m_springMassA || j->GetBodyB()->GetMass() != m_springMassB) {
        // The spring's strength comes from the bodies' masses: a body turned dynamic (a sign
        // released from kinematic) or re-weighed needs it worked out again.
        ApplySpring();
    }
    if (useMotor != m_appliedUseMotor) SetUseMotor(useMotor);
    if (motor.motorSpeed != m_appliedMotor.motorSpeed || motor.maxMotorTorque != m_appliedMotor.maxMotorTorque)
        SetMotor(motor);
}

void WheelJoint2D::ApplySpring() {
    auto* j = static_cast<b2WheelJoint*>(m_joint);
    if (!j) return;
    m_applied = suspension;
    m_springMassA = j->GetBodyA()->GetMass();
    m_springMassB = j->GetBodyB()->GetMass();
    if (suspension.frequency > 0) {
        float stiffness, damping;
        // Stiffness grows with the bodies' combined mass m1*m2/(m1+m2). Masses 4 and 1 give 0.8;
        // at 2 hertz and ratio 0.7 the stiffness is about 126 and the damping about 14.
        b2LinearStiffness(stiffness, damping, suspension.frequency, suspension.dampingRatio, j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        // An earlier frequency of zero may have left the limit on, which would lock the spring.
        j->EnableLimit(false);
    } else {
        // No spring at all would let the wheel slide off its axle: hold it rigid instead.
        j->SetStiffness(0);
        j->SetDamping(0);
        j->SetLimits(0, 0);
        j->EnableLimit(true);
    }
    j->GetBodyA()->SetAwake(true);
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& s) {
    // Compared with the angle the joint was built with, since a live joint can't turn its axis;
    // other changes are applied in place.
    bool turned = s.angle != m_builtAngle;
    m_applied = s;
    suspension = s;
    if (!m_joint) return;
    if (turned) {
        // Box2D fixes a wheel's axis at creation; keep the anchors where they are now.
        bool autoAnchor = autoConfigureConnectedAnchor;
        autoConfigureConnectedAnchor = false;
        Rebuild();
        autoConfigureConnectedAnchor = autoAnchor;
    } else {
        ApplySpring();
    }
}

void WheelJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    // Recorded along with the field, so SyncFields doesn't apply the same value again.
    m_appliedUseMotor = on;
    if (auto* j = static_cast<b2WheelJoint*>(m_joint)) j->EnableMotor(on);
}

void WheelJoint2D::SetMotor(const JointMotor2D& m) {
    motor = m;
    m_appliedMotor = m;
    if (auto* j = static_cast<b2WheelJoint*>(m_joint)) {
        // The field is in degrees per second, Box2D wants radians: 180 becomes about 3.14.
        j->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
        j->SetMaxMotorTorque(m.maxMotorTorque);
    }
}

float WheelJoint2D::jointSpeed() const {
    auto* j = static_cast<b2WheelJoint*>(m_joint);
    return j ? j->GetJointAngularSpeed() * kRad2Deg : 0.f;
}

float WheelJoint2D::jointTranslation() const {
    auto* j = static_cast<b2WheelJoint*>(m_joint);
    return j ? j->GetJointTranslation() : 0.f;
}

}  // namespace sr
