// FrameStats: percentiles by nearest rank over the frames since the last Take, the work of a
// frame summed over its stretches, thread CPU time rather than the clock on the wall.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/app/FrameStats.h"

namespace sr::test {
namespace {

TEST(FrameStats, PercentilesByNearestRankThenAFreshStart) {
    struct Case {
        std::vector<double> ms;
        FrameStats::Summary expected;
    } cases[] = {
        {{}, {0, 0, 0, 0, 0}},
        {{4}, {1, 4, 4, 4, 4}},
        {{3, 1, 2}, {3, 2, 3, 3, 3}},
        // 100 frames of 1..100 ms: rank 50, 95 and 99 exactly.
        {[] { std::vector<double> v; for (int i = 100; i >= 1; --i) v.push_back(i); return v; }(), {100, 50, 95, 99, 100}},
        // One slow frame among twenty shows in p99 and max only.
        {[] { std::vector<double> v(19, 2.0); v.push_back(40); return v; }(), {20, 2, 2, 40, 40}},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (double ms : c.ms) stats.AddFrame(ms);
        FrameStats::Summary s = stats.Take();
        EXPECT_EQ(s.frames, c.expected.frames);
        EXPECT_FLOAT_EQ(float(s.p50), float(c.expected.p50)) << c.ms.size();
        EXPECT_FLOAT_EQ(float(s.p95), float(c.expected.p95)) << c.ms.size();
        EXPECT_FLOAT_EQ(float(s.p99), float(c.expected.p99)) << c.ms.size();
        EXPECT_FLOAT_EQ(float(s.max), float(c.expected.max)) << c.ms.size();
        EXPECT_EQ(stats.Take().frames, 0);
    }
}

// Load frames are counted apart: a slow load no longer stands in for the slowest frame of play.
TEST(FrameStats, LoadFramesAreCountedApartFromFramesOfPlay) {
    FrameStats stats;
    stats.Enable(true);
    stats.AddFrame(120, true);
    for (int i = 0; i < 19; ++i) stats.AddFrame(1);
    stats.AddFrame(3);
    stats.BeginWork();
    stats.MarkLoad();
    stats.EndFrame();  // a measured frame marked while under way
    stats.BeginWork();
    stats.EndFrame();  // and the mark does not outlive its frame
    FrameStats::Summary s = stats.Take();
    EXPECT_EQ(s.frames, 21);
    EXPECT_EQ(s.loadFrames, 2);
    EXPECT_FLOAT_EQ(float(s.max), 3.f);
    EXPECT_FLOAT_EQ(float(s.loadMax), 120.f);
    EXPECT_EQ(stats.Take().loadFrames, 0);
}

TEST(FrameStats, AFrameIsTheSumOfItsStretchesOfCpuTime) {
    FrameStats off;
    off.BeginWork();
    off.EndWork();
    off.EndFrame();
    EXPECT_EQ(off.frames(), 0) << "nothing is measured while it is off";

    FrameStats stats;
    stats.Enable(true);
    auto spin = [](double seconds) {
        const double until = FrameStats::ThreadSeconds() + seconds;
        while (FrameStats::ThreadSeconds() < until) {}
    };
    stats.BeginWork();
    spin(0.004);
    stats.EndWork();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // between stretches: not counted
    stats.BeginWork();
    spin(0.004);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // waiting is not CPU time
    stats.EndFrame();                                              // ends the open stretch too
    FrameStats::Summary s = stats.Take();
    ASSERT_EQ(s.frames, 1);
    EXPECT_GE(s.max, 8.0);
    EXPECT_LT(s.max, 25.0);
}

}  // namespace
}  // namespace sr::test
