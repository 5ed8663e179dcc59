#pragma once
// WheelJoint2D: a wheel on a sprung axle. The suspension slides along `angle` (degrees, in
// the body's axes: 90 is straight up) and the motor turns the wheel (its speed against the
// body, counter-clockwise positive: negative rolls a wheel to the right). Both can be read
// and changed at any time, through the setters or by writing the fields.
#include "engine/physics/Joint2D.h"

namespace sr {

struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2;  // hertz
    float angle = 90;     // degrees
    void Reflect(Fields& f);
    bool operator==(const JointSuspension2D&) const = default;
};

class WheelJoint2D : public Joint2D {
public:
    JointSuspension2D suspension;
    bool useMotor = false;
    JointMotor2D motor;

    void Reflect(Fields& f) override;

    JointSuspension2D GetSuspension() const { return suspension; }
    void SetSuspension(const JointSuspension2D& s);
    void SetUseMotor(bool on);
    void SetMotor(const JointMotor2D& m);
    float jointSpeed() const;        // degrees per second of the wheel relative to the body
    float jointTranslation() const;  // along the suspension axis

protected:
    b2Joint* Create(b2Body& a, b2Body& b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;
    void SyncFields() override;

private:
    void ApplySpring();
    float m_builtAngle = 90;
    JointSuspension2D m_applied;
    JointMotor2D m_appliedMotor;
    bool m_appliedUseMotor = false;
    float m_springMassA = 0, m_springMassB = 0;  // the masses the spring was worked out for
};

}  // namespace sr
