#pragma once
// The game's one uniform random source. Integer draws exclude the upper bound, float draws
// include both bounds. Seeded by --seed in automated runs.
#include <cstdint>

namespace sr {

class Random {
public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);      // max <= min returns min
    static float Range(float minInclusive, float maxInclusive);
    static float value();                                       // [0, 1]
};

}  // namespace sr
