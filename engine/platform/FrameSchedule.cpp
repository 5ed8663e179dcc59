#include "engine/platform/FrameSchedule.h"

#include <cmath>

namespace sr {

uint32_t FrameSchedule::SleepMs(double now, int fps) {
    if (fps <= 0) {
        m_deadline = 0;
        return 0;
    }
    const double period = 1.0 / fps;
    m_deadline = m_deadline == 0 || now > m_deadline + period ? now + period : m_deadline + period;
    const double wait = m_deadline - now;
    // Rounded, not cut: an early end is made up on the next frame, a late one shortens it.
    return wait > 0.0005 ? uint32_t(std::lround(wait * 1000)) : 0;
}

}  // namespace sr
