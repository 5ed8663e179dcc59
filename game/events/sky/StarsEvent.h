#pragma once
// StarsEvent: a background star that flashes (its alpha tween) and/or wobbles (a push on its
// body) every 10 s. Its first two turns come whether or not it is in view, later ones only
// while it is; out of view the flashing is switched off.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class TweenAlpha;

class StarsEvent : public Component {
public:
    enum class Type : int32_t { Flashing = 0, Shaking = 1, FlashingAndShaking = 2 };

    Type _Type = Type::FlashingAndShaking;
    float _AddForce = 1000;
    Ref<TweenAlpha> _StarsTA;            // may be absent
    int32_t m = 0;                       // turns so far

    void Event();

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void Turn();
    bool Visible() const;
};

}  // namespace sr

SR_ENUM_NAMES(sr::StarsEvent::Type, {0, "Flashing"}, {1, "Shaking"}, {2, "FlashingAndShaking"});
