/*
 * Drives one property of the entity from a TweenClock. Each Update advances the clock, captures
 * the start value once the delay is over, and applies the eased progress. Absolute kinds blend
 * from the captured start, while relative kinds add only the change since the last frame.
 */
#include "engine/tween/TweenAction.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tint.h"

namespace sr {

void TweenAction::Setup(float time) {
    m_clock.duration = time;
    m_clock.delay = 0;
    m_clock.style = TweenStyle::Once;
    m_clock.Restart(true);
}

TweenAction* TweenAction::SetDelay(float seconds) {
    m_clock.delay = seconds;
    // Only Restart copies the delay into the clock's countdown. It also sets progress back to 0,
    // so this belongs before the tween has moved.
    m_clock.Restart(true);
    return this;
}

void TweenAction::Cancel() {
    if (m_cancelled) return;
    // Set before Destroy so that running() is false at once and a second call does nothing.
    m_cancelled = true;
    Destroy(this);
}

void TweenAction::Capture() {
    m_captured = true;
    Transform& t = transform();
    switch (kind) {
        case Kind::MoveTo: m_start = t.position(); break;
        case Kind::MoveToLocal: m_start = t.localPosition(); break;
        case Kind::ScaleTo: m_start = t.localScale(); break;
        case Kind::ColorTo: ReadTint(entity(), m_startColor); break;
        default: break;
    }
}

void TweenAction::Apply(float eased) {
    Transform& t = transform();
    // The end exactly, not as rounded by a lerp.
    auto to = [eased](Vec3 a, Vec3 b) { return eased == 1.f ? b : Vec3::Lerp(a, b, eased); };
    switch (kind) {
        case Kind::MoveTo: t.position(to(m_start, target)); break;
        case Kind::MoveToLocal: t.localPosition(to(m_start, target)); break;
        case Kind::ScaleTo: t.localScale(to(m_start, target)); break;
        case Kind::ColorTo: WriteTint(entity(), eased == 1.f ? color : Color::Lerp(m_startColor, color, eased)); break;
        // With amount 10 and eased going from 0.75 to 1, this frame adds 2.5. The steps sum to the
        // whole amount, even when an overshooting curve makes some negative.
        case Kind::MoveBy: t.localPosition(t.localPosition() + target * (eased - m_applied)); break;
        case Kind::RotateBy: t.localEulerAngles(t.localEulerAngles() + target * (eased - m_applied)); break;
        case Kind::None: break;
    }
    m_applied = eased;
}

void TweenAction::Update() {
    if (!running()) {
        if (!m_cancelled) Cancel();  // a copy made from a template: nothing to do
        return;
    }
    bool done = m_clock.Advance(Time::deltaTime());
    if (m_clock.delaying()) return;
    if (!m_captured) Capture();
    // The last step passes exactly 1 so that Apply takes its exact-end branch.
    Apply(done ? 1.f : Evaluate(ease, m_clock.factor()));
    if (!done) return;
    m_cancelled = true;  // finished: no longer running, even inside the completion call
    Destroy(this);
    if (onComplete) {
        // Moved to a local so the callable stays alive while it runs, even if it replaces
        // onComplete.
        auto call = std::move(onComplete);
        call();
    }
}

SR_COMPONENT(TweenAction);

}  // namespace sr
