#pragma once
// TweenAction: one running tween of the tween library (see Tween.h), kept on the entity it
// moves so that it ends with that entity. It removes itself when done or cancelled.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenClock.h"

namespace sr {

class TweenAction : public Component {
public:
    enum class Kind : int32_t { None, MoveTo, MoveToLocal, MoveBy, RotateBy, ScaleTo, ColorTo };

    Kind kind = Kind::None;
    Vec3 target;         // MoveTo*, ScaleTo: the end; MoveBy, RotateBy: the amount
    Color color;         // ColorTo
    Ease ease = Ease::EaseOutQuad;
    std::function<void()> onComplete;

    // Chained settings, right after the tween is made.
    TweenAction* SetEase(Ease e) { ease = e; return this; }
    TweenAction* SetDelay(float seconds);  // game time before it starts
    TweenAction* OnComplete(std::function<void()> fn) { onComplete = std::move(fn); return this; }

    void Setup(float time);
    // Stops where it is: no further change, no completion call.
    void Cancel();
    bool running() const { return kind != Kind::None && !m_cancelled; }

    void Update() override;

private:
    void Capture();
    void Apply(float eased);
    TweenClock m_clock;
    bool m_captured = false, m_cancelled = false;
    float m_applied = 0;   // eased progress already applied by the relative kinds
    Vec3 m_start;
    Color m_startColor;
};

}  // namespace sr
