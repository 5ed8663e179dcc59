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
    b2RevoluteJointDef d;
    d.bodyA = &a;
    d.bodyB = &b;
    d.localAnchorA = a.GetLocalPoint(ToB2(worldA));
    d.localAnchorB = b.GetLocalPoint(ToB2(worldB));
    d.referenceAngle = b.GetAngle() - a.GetAngle();
    d.collideConnected = enableCollision;
    d.enableLimit = useLimits;
    d.lowerAngle = limits.min * kDeg2Rad;
    d.upperAngle = limits.max * kDeg2Rad;
    d.enableMotor = useMotor;
    d.motorSpeed = motor.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = motor.maxMotorTorque;
    return a.GetWorld()->CreateJoint(&d);
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(m_joint)) j->EnableMotor(on);
}

void HingeJoint2D::SetMotor(const JointMotor2D& m) {
    motor = m;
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
