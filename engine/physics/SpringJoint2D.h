#pragma once
// SpringJoint2D: the two anchors held `distance` apart, by a spring or a rod: a bouncing
// spring board, a swaying sign, a rope. `frequency` (hertz) and `dampingRatio` make the
// spring; a frequency of 0 makes a rigid rod. With limits on, the anchors stay between
// `limits.min` and `limits.max` apart whatever the spring does (a rod with limits is a rope:
// slack inside them, taut at their ends). Every field may be changed at any time.
#include "engine/physics/Joint2D.h"

namespace sr {

struct JointDistanceLimits2D {
    float min = 0, max = 1;  // units between the anchors
    void Reflect(Fields& f);
    bool operator==(const JointDistanceLimits2D&) const = default;
};

class SpringJoint2D : public Joint2D {
public:
    bool autoConfigureDistance = true;  // `distance` is the anchors' distance when the joint is made
    float distance = 1;
    float frequency = 1;     // hertz; 0: rigid
    float dampingRatio = 0;  // 1 settles without bouncing
    bool useLimits = false;
    JointDistanceLimits2D limits;

    void Reflect(Fields& f) override;
    float jointLength() const;  // the anchors' distance now

protected:
    b2Joint* Create(b2Body& a, b2Body& b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;
    void SyncFields() override;

private:
    void Apply();
    struct Applied {
        float distance = 0, frequency = 0, dampingRatio = 0;
        bool useLimits = false;
        JointDistanceLimits2D limits;
        float massA = 0, massB = 0;  // the spring's strength comes from the bodies' masses
        bool operator==(const Applied&) const = default;
    };
    Applied Wanted() const;
    Applied m_applied;
};

}  // namespace sr
