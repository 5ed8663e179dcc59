#include "engine/tween/TweenClock.h"

#include <cmath>

#include "engine/core/Time.h"

namespace sr {

namespace {
// Frame deltas are floats: fifty 0.02 s steps fall a hair short of one second.
constexpr double kEndSlack = 1e-5;
}  // namespace

void TweenClock::Restart(bool forward) {
    m_dir = forward ? 1 : -1;
    m_factor = forward ? 0 : 1;
    m_delayLeft = delay;
    Hold();
}

void TweenClock::Hold() { m_holdFrame = Time::frameCount(); }

bool TweenClock::Advance(float dt) {
    if (Time::frameCount() == m_holdFrame) return false;
    double step = dt;
    if (m_delayLeft > 0) {
        if (step < m_delayLeft) {
            m_delayLeft -= step;
            return false;
        }
        step -= m_delayLeft;
        m_delayLeft = 0;
    }
    if (duration <= 0) {
        m_factor = m_dir > 0 ? 1 : 0;
        if (style == TweenStyle::Once) return true;
        return false;
    }
    m_factor += m_dir * step / duration;
    switch (style) {
        case TweenStyle::Once:
            if (m_factor >= 1 - kEndSlack) { m_factor = 1; return m_dir > 0; }
            if (m_factor <= kEndSlack) { m_factor = 0; return m_dir < 0; }
            return false;
        case TweenStyle::Loop:
            m_factor -= std::floor(m_factor);
            return false;
        case TweenStyle::PingPong:
            // Reflect at each end, as often as a long step needs, in one go: a tiny duration
            // makes the factor huge, and a loop of reflections would never end.
            if (!std::isfinite(m_factor)) {
                m_factor = m_dir > 0 ? 1 : 0;
            } else if (m_factor > 1 || m_factor < 0) {
                double over = m_factor > 1 ? m_factor - 1 : -m_factor;  // past the end it left by
                double reflections = std::ceil(over);
                double within = over - (reflections - 1);                // (0, 1]
                bool fromTop = m_factor > 1;
                // An odd number of reflections leaves it moving away from the end it left by.
                bool odd = std::fmod(reflections, 2) == 1;
                if (odd) m_dir = -m_dir;
                m_factor = (fromTop == odd) ? 1 - within : within;
            }
            return false;
    }
    return false;
}

}  // namespace sr
