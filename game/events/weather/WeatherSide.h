#pragma once
// The rule both weather switches follow: the weather falls on the marker's `dir` side
// (0 left, 1 right) and stops on the other. `d` is the bus's x minus the marker's when the
// bus enters or leaves; the result is the emitter's new rate, or nothing for an unknown side.
#include <optional>

namespace sr {

struct WeatherSide {
    static std::optional<float> Rate(int dir, bool entering, float d, float on) {
        if (dir == 1) return (entering ? d > 0 : d < 0) ? 0.f : on;
        if (dir == 0) return (entering ? d < 0 : d > 0) ? 0.f : on;
        return std::nullopt;
    }
};

}  // namespace sr
