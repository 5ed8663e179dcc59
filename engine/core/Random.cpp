#include "engine/core/Random.h"

#include <random>

namespace sr {

static std::mt19937_64& Engine() {
    static std::mt19937_64 e(0x5eed5eedULL);
    return e;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Own mapping instead of std::uniform_int_distribution: the same seed must give the same
    // draws on every standard library.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    return int(int64_t(lo) + int64_t(Engine()() % span));
}

float Random::Range(float lo, float hi) {
    double u = double(Engine()() >> 11) / double((1ULL << 53) - 1);  // [0, 1] inclusive
    return float(lo + (hi - lo) * u);
}

float Random::value() { return Range(0.f, 1.f); }

}  // namespace sr
