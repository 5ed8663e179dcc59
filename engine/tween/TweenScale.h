#pragma once
// TweenScale: tweens the local scale from `from` to `to`.
#include "engine/tween/UITweener.h"

namespace sr {

class TweenScale : public UITweener {
public:
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};
    // Restarts (or adds) the entity's TweenScale from the current value to `to`.
    static TweenScale* Begin(Entity& e, float duration, Vec3 scale);

    void Reflect(Fields& f) override;
    // The value this tween drives, as it is now.
    Vec3 value() const;
    void value(Vec3 v);

protected:
    void Apply(float t) override;
};

}  // namespace sr
