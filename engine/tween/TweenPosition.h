#pragma once
// TweenPosition: tweens the position (local, or world when worldSpace) from `from` to `to`.
#include "engine/tween/UITweener.h"

namespace sr {

class TweenPosition : public UITweener {
public:
    Vec3 from;
    Vec3 to;
    bool worldSpace = false;
    // Restarts (or adds) the entity's TweenPosition from the current value to `to`.
    static TweenPosition* Begin(Entity& e, float duration, Vec3 pos, bool worldSpace = false);

    void Reflect(Fields& f) override;
    // The value this tween drives, as it is now.
    Vec3 value() const;
    void value(Vec3 v);

protected:
    void Apply(float t) override;
};

}  // namespace sr
