/*
 * Turns frame time into a progress between 0 and 1. Restart arms the delay and picks the starting
 * end; Advance then spends time on the delay first and on progress afterwards.
 */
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
        // Time left over from the delay counts as progress: a delay of 0.1 and a step of 0.15
        // advance by 0.05.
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
            // Direction decides the result, because a clock resting at its starting end also lands
            // in one of these branches.
            if (m_factor >= 1 - kEndSlack) { m_factor = 1; return m_dir > 0; }
            if (m_factor <= kEndSlack) { m_factor = 0; return m_dir < 0; }
            return false;
        case TweenStyle::Loop:
            // 1.25 wraps to 0.25, and -0.25 when running backward to 0.75.
            m_factor -= std::floor(m_factor);
            return false;
        case TweenStyle::PingPong:
            // Reflect at each end, as often as a long step needs.
            while (m_factor > 1 || m_factor < 0) {
                // 2.5 becomes -0.5, then 0.5, and two flips leave the direction unchanged.
                if (m_factor > 1) m_factor = 2 - m_factor;
                else m_factor = -m_factor;
                m_dir = -m_dir;
            }
            return false;
    }
    return false;
}

}  // namespace sr
