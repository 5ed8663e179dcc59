#pragma once
// SliderJoint2D: this body slides along a line through the connected body (or the world),
// without turning against it: a drawbridge's deck on its rail, a piston, a lift.
//
// The line runs at `angle` degrees in the connected body's axes (the world's when nothing is
// connected; 0 is along x, 90 straight up). Translation, limits and motor speed are this
// body's anchor along that line from the connected anchor, positive in the line's direction;
// with the anchors left to configure themselves it starts at 0. The motor's speed is in units
// a second and its `maxMotorTorque` is the force it may push with.
#include "engine/physics/Joint2D.h"

namespace sr {

struct JointTranslationLimits2D {
    float min = 0, max = 0;  // units along the line
    void Reflect(Fields& f);
    bool operator==(const JointTranslationLimits2D&) const = default;
};

class SliderJoint2D : public Joint2D {
public:
    float angle = 0;  // degrees
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointTranslationLimits2D limits;

    void Reflect(Fields& f) override;
    void SetUseMotor(bool on);
    void SetMotor(const JointMotor2D& m);
    void SetLimits(bool on, const JointTranslationLimits2D& l);
    float jointTranslation() const;  // units along the line
    float jointSpeed() const;        // units a second along the line

protected:
    b2Joint* Create(b2Body& a, b2Body& b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;
    void SyncFields() override;

private:
    float m_builtAngle = 0;
    bool m_appliedUseMotor = false, m_appliedUseLimits = false;
    JointMotor2D m_appliedMotor;
    JointTranslationLimits2D m_appliedLimits;
};

}  // namespace sr
