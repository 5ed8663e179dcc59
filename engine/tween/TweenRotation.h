#pragma once
// TweenRotation: tweens the local rotation as Euler degrees, interpolated per axis (0 to 360 turns once) from `from` to `to`.
#include "engine/tween/UITweener.h"

namespace sr {

class TweenRotation : public UITweener {
public:
    Vec3 from;
    Vec3 to;
    // Restarts (or adds) the entity's TweenRotation from the current value to `to`.
    static TweenRotation* Begin(Entity& e, float duration, Vec3 eulerDegrees);

    void Reflect(Fields& f) override;
    // The value this tween drives, as it is now.
    Vec3 value() const;
    void value(Vec3 v);

protected:
    void Apply(float t) override;
};

}  // namespace sr
