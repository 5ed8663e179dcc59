/*
 * Sums the thread time spent between BeginWork and EndWork in seconds; EndFrame then files the
 * sum, in milliseconds, as a play or a load sample. Take summarises both lists and empties them.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace sr {

double FrameStats::ThreadSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts;
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0) return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FrameStats::BeginWork() {
    if (m_on && m_since < 0) m_since = ThreadSeconds();
}

void FrameStats::EndWork() {
    if (m_since < 0) return;
    m_frame += ThreadSeconds() - m_since;
    m_since = -1;
}

void FrameStats::EndFrame() {
    EndWork();
    // Taken and cleared even while disabled, so a load marked then does not label a later frame
    // that is measured.
    const bool load = m_loading;
    m_loading = false;
    if (!m_on) return;
    AddFrame(m_frame * 1e3, load);
    m_frame = 0;
}

void FrameStats::AddFrame(double milliseconds, bool load) { (load ? m_loads : m_samples).push_back(float(milliseconds)); }

FrameStats::Summary FrameStats::Take() {
    Summary s;
    s.frames = int64_t(m_samples.size());
    if (!m_samples.empty()) {
        std::sort(m_samples.begin(), m_samples.end());
        auto rank = [&](double q) {
            // With 10 samples, 0.50 gives k = 5 and reads index 4; 0.95 gives 9.5, rounded up to
            // 10, the last sample.
            size_t k = size_t(std::ceil(q * double(m_samples.size())));
            return double(m_samples[std::clamp<size_t>(k, 1, m_samples.size()) - 1]);
        };
        s.p50 = rank(0.50);
        s.p95 = rank(0.95);
        s.p99 = rank(0.99);
        s.max = double(m_samples.back());
    }
    s.loadFrames = int64_t(m_loads.size());
    for (float ms : m_loads) s.loadMax = std::max(s.loadMax, double(ms));
    m_samples.clear();
    m_loads.clear();
    return s;
}

}  // namespace sr
