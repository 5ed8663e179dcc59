#pragma once
// UITweener: the base of the UI toolkit's tween components (TweenPosition, TweenScale,
// TweenAlpha, TweenRotation). Being enabled is playing: a tween placed enabled in a scene
// plays from its start; a Once tween disables itself when it ends and then raises
// onFinished. All on game time unless ignoreTimeScale is set, so time scale 0 freezes them.
//
//   tween->ResetToBeginning(); tween->PlayForward();     // replay a designer's tween
//   TweenScale::Begin(entity, 0.2f, {1.2f, 1.2f, 1});    // from the current scale
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenClock.h"
#include "engine/core/Entity.h"

namespace sr {

class UITweener : public Component {
public:
    enum class Method : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    using Style = TweenStyle;

    Method method = Method::Linear;
    Style style = Style::Once;
    float duration = 1;
    float delay = 0;
    bool ignoreTimeScale = false;
    Event<> onFinished;

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle() { Play(!m_clock.forward()); }
    // Back to the start of the current direction, showing the start value now; the delay
    // runs again on the next play.
    void ResetToBeginning();
    // Shows the value at a linear progress (the easing is applied here).
    void Sample(float factor);
    float tweenFactor() const { return m_clock.factor(); }
    bool forward() const { return m_clock.forward(); }

    void OnEnable() override;
    void Update() override;
    void Reflect(Fields& f) override;

protected:
    // Shows the value at eased progress t (0 = from, 1 = to; may leave 0..1 for bounces).
    virtual void Apply(float t) = 0;
    // The Begin form: the tween of type T on `e` (added when missing), restarted forwards
    // once from its current value over `duration`. A duration of 0 or less jumps to the end.
    template <class T>
    static T* Begin(Entity& e, float duration);
    // Ends a Once play: shows the end value, disables, raises onFinished.
    void Finish();
    // For Begin: a duration of 0 or less shows the end at once and stops, without onFinished.
    void JumpIfInstant();

private:
    void SyncClock();
    TweenClock m_clock;
    bool m_started = false;  // the delay of this play has been armed
};

template <class T>
T* UITweener::Begin(Entity& e, float duration) {
    T* t = e.GetComponent<T>();
    if (!t) t = e.AddComponent<T>();
    t->duration = duration;
    t->style = Style::Once;
    t->m_clock.delay = t->delay;
    t->m_clock.duration = duration;
    t->m_clock.style = Style::Once;
    t->m_clock.Restart(true);
    t->m_started = true;
    t->enabled(true);
    return t;
}

}  // namespace sr

SR_ENUM_NAMES(sr::UITweener::Method, {0, "Linear"}, {1, "EaseIn"}, {2, "EaseOut"}, {3, "EaseInOut"},
              {4, "BounceIn"}, {5, "BounceOut"});
SR_ENUM_NAMES(sr::TweenStyle, {0, "Once"}, {1, "Loop"}, {2, "PingPong"});
