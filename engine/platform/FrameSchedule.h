#pragma once
// FrameSchedule: when a paced loop's frames should end, on a fixed grid of one frame period.
// Sleeps come in whole milliseconds; measuring each frame from the end of the last one loses
// the cut fraction every frame (60 a second held as 62 or 64), so the grid keeps the deadlines
// and a short sleep is made up by the next frame. A loop that falls a whole period behind starts
// a new grid rather than rushing to catch up.
#include <cstdint>

namespace sr {

class FrameSchedule {
public:
    // Milliseconds to sleep now, at `nowSeconds`, for a loop held to `fps` (0: not held).
    uint32_t SleepMs(double nowSeconds, int fps);

private:
    double m_deadline = 0;  // end of the current frame, seconds; 0: no grid yet
};

}  // namespace sr
