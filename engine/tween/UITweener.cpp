/*
 * Runs a TweenClock while enabled and passes its eased progress to the subclass's Apply. Public
 * settings are copied to the clock at each entry point, so edits made during play take effect.
 * m_started decides whether the next play arms the delay or resumes from the present progress.
 */
#include "engine/tween/UITweener.h"

#include "engine/core/Time.h"

namespace sr {

namespace {
Ease EaseOf(UITweener::Method m) {
    switch (m) {
        case UITweener::Method::Linear: return Ease::Linear;
        case UITweener::Method::EaseIn: return Ease::EaseInSine;
        case UITweener::Method::EaseOut: return Ease::EaseOutSine;
        case UITweener::Method::EaseInOut: return Ease::EaseInOutSine;
        case UITweener::Method::BounceIn: return Ease::EaseInBounce;
        case UITweener::Method::BounceOut: return Ease::EaseOutBounce;
    }
    return Ease::Linear;
}
}  // namespace

void UITweener::SyncClock() {
    m_clock.duration = duration;
    m_clock.delay = delay;
    m_clock.style = style;
}

void UITweener::Play(bool forward) {
    SyncClock();
    if (!m_started) {
        m_clock.Restart(forward);
        m_started = true;
    } else {
        // Progress is kept, so reversing halfway returns from there. Replaying a finished tween in
        // the same direction needs ResetToBeginning first.
        m_clock.SetDirection(forward);
        m_clock.Hold();
    }
    enabled(true);
}

void UITweener::ResetToBeginning() {
    SyncClock();
    m_clock.Restart(m_clock.forward());
    // Makes the next Play or enable restart the clock, delay included.
    m_started = false;
    Sample(m_clock.factor());
}

void UITweener::Sample(float factor) { Apply(Evaluate(EaseOf(method), factor)); }

void UITweener::OnEnable() {
    SyncClock();
    if (!m_started) {
        m_clock.Restart(m_clock.forward());
        m_started = true;
    } else {
        m_clock.Hold();
    }
}

void UITweener::Update() {
    SyncClock();
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    bool done = m_clock.Advance(dt);
    if (done) {
        Finish();
        return;
    }
    // Nothing is written during the delay, so the entity keeps its value until then.
    if (!m_clock.delaying()) Sample(m_clock.factor());
}

void UITweener::Finish() {
    m_clock.factor(m_clock.forward() ? 1.f : 0.f);
    Sample(m_clock.factor());
    // Disabled before the event, so a handler that plays the tween again is not switched off
    // afterwards.
    enabled(false);
    onFinished.Invoke();
}

void UITweener::JumpIfInstant() {
    if (duration > 0) return;
    m_clock.factor(1);
    Sample(1);
    enabled(false);
}

void UITweener::Reflect(Fields& f) {
    f("method", method);
    f("style", style);
    f("duration", duration);
    f("delay", delay);
    f("ignoreTimeScale", ignoreTimeScale);
    // A local copy: changes made to it through f do not reach the clock.
    float factor = m_clock.factor();
    f.state("tweenFactor", factor);
}

}  // namespace sr
