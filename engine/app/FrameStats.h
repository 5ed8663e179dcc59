#pragma once
// FrameStats: how long the game's own work takes a frame, as CPU time of the thread that runs
// it: input, logic, physics, animation and building the draw list, not rasterising or presenting.
// Summaries are percentiles over the frames seen since the last Take.
//
// The engine keeps one (Engine::frameStats(), switched on by --frame-stats), which writes a
// "frame_stats" trace line for each scene when it ends and at quit. A benchmark measures its
// own loop the same way:
//
//   FrameStats stats;
//   stats.Enable(true);
//   for (...) { stats.BeginWork(); RunTheFrame(); stats.EndWork(); stats.EndFrame(); }
//   FrameStats::Summary s = stats.Take();   // s.frames, s.p50 ... s.max in milliseconds
//
// BeginWork / EndWork may bracket several stretches of one frame; EndFrame makes their sum one
// sample. A frame marked with MarkLoad (the engine marks those that load a scene) is a load
// frame: the summary counts those apart, so the percentiles and max are of the frames of play
// and a spike while playing is not hidden behind the load. Nothing is measured (and nothing
// costs) while it is not enabled.
#include <cstdint>
#include <vector>

namespace sr {

class FrameStats {
public:
    struct Summary {
        int64_t frames = 0;                          // frames of play
        double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds, of the frames of play
        int64_t loadFrames = 0;
        double loadMax = 0;  // milliseconds, the slowest load frame
    };

    // CPU seconds the calling thread has run (a steady clock where the platform has no such clock).
    static double ThreadSeconds();

    void Enable(bool on) { m_on = on; }
    bool enabled() const { return m_on; }

    void BeginWork();
    void EndWork();
    void EndFrame();
    // The frame under way loads a scene.
    void MarkLoad() { m_loading = true; }
    // A frame measured some other way, in milliseconds.
    void AddFrame(double milliseconds, bool load = false);

    int64_t frames() const { return int64_t(m_samples.size() + m_loads.size()); }
    // The frames so far, by nearest rank; then starts again (a frame under way is kept).
    Summary Take();

private:
    bool m_on = false;
    double m_since = -1;  // start of the stretch under way, or -1
    double m_frame = 0;   // this frame's work so far, seconds
    bool m_loading = false;
    std::vector<float> m_samples, m_loads;
};

}  // namespace sr
