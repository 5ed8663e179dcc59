#pragma once
// TweenAlpha: tweens the alpha of the entity's widget (which reaches the widgets below it) or renderer from `from` to `to`.
#include "engine/tween/UITweener.h"

namespace sr {

class TweenAlpha : public UITweener {
public:
    float from = 1;
    float to = 1;
    // Restarts (or adds) the entity's TweenAlpha from the current value to `to`.
    static TweenAlpha* Begin(Entity& e, float duration, float alpha);

    void Reflect(Fields& f) override;
    // The value this tween drives, as it is now.
    float value() const;
    void value(float v);

protected:
    void Apply(float t) override;
};

}  // namespace sr
