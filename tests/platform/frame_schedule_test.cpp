#include <gtest/gtest.h>

#include "engine/platform/FrameSchedule.h"

namespace sr::test {
namespace {

// A loop of `frames` frames, each working `workMs` and then sleeping what the schedule says,
// with a sleep that lasts exactly the whole milliseconds asked for (as SDL_Delay does at best).
// Returns the frames per second held.
double HeldRate(int fps, double workMs, int frames) {
    FrameSchedule schedule;
    double now = 10.0;
    const double start = now;
    for (int i = 0; i < frames; ++i) {
        now += workMs / 1000;
        now += schedule.SleepMs(now, fps) / 1000.0;
    }
    return frames / (now - start);
}

TEST(FrameSchedule, HoldsTheRateItIsGivenWhateverTheFrameCosts) {
    struct Case { int fps; double workMs; };
    for (Case c : {Case{60, 1.0}, Case{60, 0.3}, Case{60, 9.7}, Case{30, 2.5}, Case{120, 4.1}}) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, " << c.workMs << " ms of work");
        EXPECT_NEAR(HeldRate(c.fps, c.workMs, 600), c.fps, c.fps * 0.005);
    }
}

TEST(FrameSchedule, AFrameLongerThanTwoPeriodsStartsANewGridInsteadOfRushing) {
    FrameSchedule schedule;
    double now = 1.0;
    schedule.SleepMs(now, 60);      // grid starts: this frame ends at 1.0167
    now = 1.2;                      // a 200 ms hitch
    EXPECT_EQ(schedule.SleepMs(now, 60), 17u);  // a whole period again, not a run of zero sleeps
    now += 0.017 + 0.001;
    EXPECT_GT(schedule.SleepMs(now, 60), 14u);
}

TEST(FrameSchedule, AnUnheldLoopNeverSleeps) {
    FrameSchedule schedule;
    EXPECT_EQ(schedule.SleepMs(1.0, 0), 0u);
    EXPECT_EQ(schedule.SleepMs(1.001, 0), 0u);
}

}  // namespace
}  // namespace sr::test
