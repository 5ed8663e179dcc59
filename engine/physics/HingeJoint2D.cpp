/*
 * Builds a Box2D revolute joint from the component's fields and keeps the two in step. Create
 * records the motor and limit values it used, and SyncFields later compares the fields with those
 * copies and pushes only the differences into the live joint. The setters update field, copy and
 * joint together, so SyncFields finds nothing left to do.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(HingeJoint2D);

void JointAngleLimits2D::Reflect(Fields& f) {
    f("min", min);
    f("max", max);
}

void HingeJoint2D::Reflect(Fields& f) {
    Joint2D::Reflect(f);
    f("useMotor", useMotor);
    f("motor", motor);
    f("useLimits", useLimits);
    f("limits", limits);
}

b2Joint* HingeJoint2D::Create(b2Body& a, b2Body& b, Vec2 worldA, Vec2 worldB) {
    // Box2D measures body B against body A: this entity's body is B, so angle, limits and
    // motor all read as this body turning against the connected one.
    b2RevoluteJointDef d;
    d.bodyA = &b;
    d.bodyB = &a;
    d.localAnchorA = b.GetLocalPoint(ToB2(worldB));
    d.localAnchorB = a.GetLocalPoint(ToB2(worldA));
    // The pose at creation becomes angle zero, and limits count from there. With this body at 30
    // degrees and the other at 10, the reference is 20; turning this body to 50 then reads as 20.
    d.referenceAngle = a.GetAngle() - b.GetAngle();
    d.collideConnected = enableCollision;
    d.enableLimit = useLimits;
    d.lowerAngle = limits.min * kDeg2Rad;
    d.upperAngle = limits.max * kDeg2Rad;
    d.enableMotor = useMotor;
    d.motorSpeed = motor.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = motor.maxMotorTorque;
    m_appliedUseMotor = useMotor;
    m_appliedUseLimits = useLimits;
    m_appliedMotor = motor;
    m_appliedLimits = limits;
    return a.GetWorld()->CreateJoint(&d);
}

void HingeJoint2D::SyncFields() {
    // Must run before m_joint is read, because it may rebuild the joint and leave the old pointer
    // dangling.
    Joint2D::SyncFields();
    auto* j = static_cast<b2RevoluteJoint*>(m_joint);
    if (!j) return;
    if (useMotor != m_appliedUseMotor) SetUseMotor(useMotor);
    if (motor.motorSpeed != m_appliedMotor.motorSpeed || motor.maxMotorTorque != m_appliedMotor.maxMotorTorque)
        SetMotor(motor);
    if (useLimits != m_appliedUseLimits || limits.min != m_appliedLimits.min || limits.max != m_appliedLimits.max) {
        j->EnableLimit(useLimits);
        // Box2D asserts that the lower limit does not exceed the upper one.
        j->SetLimits(limits.min * kDeg2Rad, limits.max * kDeg2Rad);
        m_appliedUseLimits = useLimits;
        m_appliedLimits = limits;
    }
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    m_appliedUseMotor = on;
    // Without a joint only the field changes, and the next Create picks it up.
    if (auto* j = static_cast<b2RevoluteJoint*>(m_joint)) j->EnableMotor(on);
}

void HingeJoint2D::SetMotor(const JointMotor2D& m) {
    motor = m;
    m_appliedMotor = m;
    if (auto* j = static_cast<b2RevoluteJoint*>(m_joint)) {
        j->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
        j->SetMaxMotorTorque(m.maxMotorTorque);
    }
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(m_joint);
    return j ? j->GetJointAngle() * kRad2Deg : 0.f;
}

}  // namespace sr
