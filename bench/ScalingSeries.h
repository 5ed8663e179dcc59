#pragma once
// How one path grows with N, measured the same way by every scaling benchmark: build N things
// (untimed), time the path over all of them, and report the time at each N and the growth per
// doubling. Linear work doubles (2x); a scan of a list per item grows 4x.
//
// Method, so the ratio is the work's own and not the machine's mood:
//  - the path's CPU time on this thread (FrameStats::ThreadSeconds): time the thread waits while
//    other processes run is not counted, faults and allocator work are;
//  - one warm-up round first (code, allocator free lists, hash tables at their size), not kept;
//  - rounds interleave the sizes (1k, 2k, ... 32k, then again), so a burst of load elsewhere
//    falls on every size alike instead of on whichever size was running;
//  - the allocator's deferred work is counted at every size: glibc keeps small freed blocks in
//    fast bins and merges them all at once when a block of 64 KB or more is next freed or asked
//    for. Left alone, a tear-down of 8k things (whose 64 KB child list is freed last) pays for
//    merging all its own frees inside the timed window and one of 4k does not (the next,
//    untimed, build pays), which reads as a 2.6x step at 8k. So the window starts and ends with
//    that merge done;
//  - each size takes the fastest of its rounds (interference only adds), and the median is
//    reported beside it so a spread shows.
// Counters: "ms_8k" fastest time at 8k, "med_8k" its median, "x_8k" = ms_8k / ms_4k, "worst_x"
// the largest step, "mean_x" the growth per doubling over the whole range
// ((t_last / t_first) ^ (1 / doublings)).
//
// SR_SCALING_SIZES="4000,8000" picks the sizes and SR_SCALING_ROUNDS the rounds (profiling one
// size under callgrind: SR_SCALING_SIZES=8000 SR_SCALING_ROUNDS=1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/FrameStats.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sr::bench {

inline std::vector<int> ScalingSizes(std::vector<int> fallback) {
    const char* env = std::getenv("SR_SCALING_SIZES");
    if (!env || !*env) return fallback;
    std::vector<int> out;
    for (const char* p = env; *p;) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p) break;
        if (v > 0) out.push_back(int(v));
        p = *end ? end + 1 : end;
    }
    return out.empty() ? fallback : out;
}

inline int ScalingRounds(int fallback) {
    const char* env = std::getenv("SR_SCALING_ROUNDS");
    int v = env ? std::atoi(env) : 0;
    return v > 0 ? v : fallback;
}

// Merges glibc's fast bins now (any mallopt call does so first; this one sets the default).
inline void SettleAllocator() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, int(64 * sizeof(size_t) / 4));
#endif
}

inline std::string SizeName(int n) { return n % 1000 == 0 ? std::to_string(n / 1000) + "k" : std::to_string(n); }

struct Scaling {
    // Builds the world for N (untimed).
    std::function<void(int)> setup;
    // The path measured.
    std::function<void(int)> timed;
    // Untimed, before each run and after the last: nothing left of the run before (the scene
    // cleared).
    std::function<void()> reset;
    std::vector<int> sizes = {1000, 2000, 4000, 8000, 16000, 32000};
    int rounds = 9;
};

inline void RunScaling(benchmark::State& state, Scaling s) {
    const std::vector<int> sizes = ScalingSizes(s.sizes);
    const int rounds = ScalingRounds(s.rounds);
    auto once = [&](int n) {
        if (s.reset) s.reset();
        s.setup(n);
        SettleAllocator();  // what setup and the last run freed is not this run's
        double t0 = FrameStats::ThreadSeconds();
        s.timed(n);
        SettleAllocator();
        return FrameStats::ThreadSeconds() - t0;
    };
    for (auto _ : state) {
        for (int n : sizes) once(n);  // warm-up
        std::vector<std::vector<double>> runs(sizes.size());
        double total = 0;
        for (int r = 0; r < rounds; ++r)
            for (size_t i = 0; i < sizes.size(); ++i) {
                double t = once(sizes[i]);
                runs[i].push_back(t);
                total += t;
            }
        if (s.reset) s.reset();
        state.SetIterationTime(total);
        std::vector<double> best(sizes.size());
        double worst = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::vector<double>& v = runs[i];
            std::sort(v.begin(), v.end());
            best[i] = std::max(v.front(), 1e-9);
            const std::string k = SizeName(sizes[i]);
            state.counters["ms_" + k] = best[i] * 1e3;
            state.counters["med_" + k] = v[v.size() / 2] * 1e3;
            if (i == 0) continue;
            double x = best[i] / best[i - 1];
            state.counters["x_" + k] = x;
            worst = std::max(worst, x);
        }
        if (sizes.size() > 1) {
            state.counters["worst_x"] = worst;
            double doublings = std::log2(double(sizes.back()) / double(sizes.front()));
            state.counters["mean_x"] = std::pow(best.back() / best.front(), 1.0 / doublings);
        }
    }
}

// A reference for the machine, with no engine code: N groups of blocks of the given sizes,
// each block read and freed, newest group first as a scene's tear-down goes. Its steps are the
// memory system's and the allocator's: where it grows faster than 2x, so does any path that
// touches that much memory per item once.
inline void MemoryReference(benchmark::State& state, std::vector<size_t> groupSizes) {
    std::vector<char*> blocks;
    volatile char sink = 0;
    RunScaling(state, {.setup =
                           [&](int n) {
                               blocks.clear();
                               for (int i = 0; i < n; ++i)
                                   for (size_t b : groupSizes) {
                                       char* p = static_cast<char*>(std::malloc(b));
                                       std::memset(p, 1, b);
                                       blocks.push_back(p);
                                   }
                           },
                       .timed =
                           [&](int) {
                               char x = 0;
                               for (size_t i = blocks.size(); i-- > 0;) {
                                   x = char(x + blocks[i][0]);
                                   std::free(blocks[i]);
                               }
                               sink = x;
                               blocks.clear();
                           },
                       .reset = [] {}});
}

}  // namespace sr::bench
