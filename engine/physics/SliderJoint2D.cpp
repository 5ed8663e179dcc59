#include "engine/physics/SliderJoint2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/physics/Box2DBridge.h"

namespace sr {

SR_COMPONENT(SliderJoint2D);

void JointTranslationLimits2D::Reflect(Fields& f) {
    f("min", min);
    f("max", max);
}

void SliderJoint2D::Reflect(Fields& f) {
    Joint2D::Reflect(f);
    f("angle", angle);
    f("useMotor", useMotor);
    f("motor", motor);
    f("useLimits", useLimits);
    f("limits", limits);
}

namespace {
// Box2D asserts on a lower limit above the upper one: limits written the wrong way round
// still mean the stretch between them.
void ApplyLimits(b2PrismaticJoint& j, const JointTranslationLimits2D& l) {
    j.SetLimits(std::min(l.min, l.max), std::max(l.min, l.max));
}
}  // namespace

b2Joint* SliderJoint2D::Create(b2Body& a, b2Body& b, Vec2 worldA, Vec2 worldB) {
    // Box2D measures body B against body A along A's axis: this entity's body is B, so the
    // line belongs to the connected body and the translation is this body's.
    b2PrismaticJointDef d;
    d.bodyA = &b;
    d.bodyB = &a;
    d.localAnchorA = b.GetLocalPoint(ToB2(worldB));
    d.localAnchorB = a.GetLocalPoint(ToB2(worldA));
    const float r = angle * kDeg2Rad;
    d.localAxisA = b2Vec2(std::cos(r), std::sin(r));
    d.referenceAngle = a.GetAngle() - b.GetAngle();
    d.collideConnected = enableCollision;
    d.enableLimit = useLimits;
    d.lowerTranslation = std::min(limits.min, limits.max);
    d.upperTranslation = std::max(limits.min, limits.max);
    d.enableMotor = useMotor;
    d.motorSpeed = motor.motorSpeed;
    d.maxMotorForce = motor.maxMotorTorque;
    m_builtAngle = angle;
    m_appliedUseMotor = useMotor;
    m_appliedUseLimits = useLimits;
    m_appliedMotor = motor;
    m_appliedLimits = limits;
    return a.GetWorld()->CreateJoint(&d);
}

void SliderJoint2D::SyncFields() {
    Joint2D::SyncFields();
    if (!m_joint) return;
    if (angle != m_builtAngle) {
        // Box2D fixes the line at creation; keep the anchors where they are now.
        const bool autoAnchor = autoConfigureConnectedAnchor;
        autoConfigureConnectedAnchor = false;
        Rebuild();
        autoConfigureConnectedAnchor = autoAnchor;
        if (!m_joint) return;
    }
    if (useMotor != m_appliedUseMotor) SetUseMotor(useMotor);
    if (motor.motorSpeed != m_appliedMotor.motorSpeed || motor.maxMotorTorque != m_appliedMotor.maxMotorTorque)
        SetMotor(motor);
    if (useLimits != m_appliedUseLimits || !(limits == m_appliedLimits)) SetLimits(useLimits, limits);
}

void SliderJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    m_appliedUseMotor = on;
    if (auto* j = static_cast<b2PrismaticJoint*>(m_joint)) {
        j->EnableMotor(on);
        j->GetBodyB()->SetAwake(true);
    }
}

void SliderJoint2D::SetMotor(const JointMotor2D& m) {
    motor = m;
    m_appliedMotor = m;
    if (auto* j = static_cast<b2PrismaticJoint*>(m_joint)) {
        j->SetMotorSpeed(m.motorSpeed);
        j->SetMaxMotorForce(m.maxMotorTorque);
        j->GetBodyB()->SetAwake(true);
    }
}

void SliderJoint2D::SetLimits(bool on, const JointTranslationLimits2D& l) {
    useLimits = on;
    limits = l;
    m_appliedUseLimits = on;
    m_appliedLimits = l;
    if (auto* j = static_cast<b2PrismaticJoint*>(m_joint)) {
        j->EnableLimit(on);
        ApplyLimits(*j, l);
        j->GetBodyB()->SetAwake(true);
    }
}

float SliderJoint2D::jointTranslation() const {
    auto* j = static_cast<b2PrismaticJoint*>(m_joint);
    return j ? j->GetJointTranslation() : 0.f;
}

float SliderJoint2D::jointSpeed() const {
    auto* j = static_cast<b2PrismaticJoint*>(m_joint);
    return j ? j->GetJointSpeed() : 0.f;
}

}  // namespace sr
