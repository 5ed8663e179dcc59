#pragma once
// What the benchmark programs that boot the engine share: the memcpy an upload is measured
// against, in the same run, and a main that shuts the engine down before static destruction,
// as the game does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/app/Engine.h"

namespace sr::bench {

// Copies `bytes` bytes each iteration: the floor for uploading a picture of that size.
inline void CopyBaseline(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    for (auto _ : state) {
        a[0]++;
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

inline int RunWithEngine(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (Engine::Get().initialised()) Engine::Get().Shutdown();
    benchmark::Shutdown();
    return 0;
}

}  // namespace sr::bench
