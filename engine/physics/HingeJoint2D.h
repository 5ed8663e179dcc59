#pragma once
// HingeJoint2D: two bodies turning about one point (a balloon on its string); disabling the
// component lets them go.
#include "engine/physics/Joint2D.h"

namespace sr {

// Angles, limits and motor speed are this body's turn against the connected body (or the
// world), counter-clockwise positive.
struct JointAngleLimits2D {
    float min = 0, max = 359;  // degrees
    void Reflect(Fields& f);
};

class HingeJoint2D : public Joint2D {
public:
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;

    void Reflect(Fields& f) override;
    void SetUseMotor(bool on);
    void SetMotor(const JointMotor2D& m);
    float jointAngle() const;  // degrees

protected:
    b2Joint* Create(b2Body& a, b2Body& b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;
    void SyncFields() override;

private:
    bool m_appliedUseMotor = false, m_appliedUseLimits = false;
    JointMotor2D m_appliedMotor;
    JointAngleLimits2D m_appliedLimits;
};

}  // namespace sr
