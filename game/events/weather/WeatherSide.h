#pragma once
// What both weather switches do: find the main camera's named emitter on start, and on the
// bus's entry or exit set its rate by the side rule. The weather falls on the marker's `dir`
// side (0 left, 1 right) and stops on the other; `d` is the bus's x minus the marker's.
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace sr {

class Collider2D;
class Entity;
class ParticleSystem;

struct WeatherSide {
    // The new rate, or nothing for an unknown side.
    static std::optional<float> Rate(int dir, bool entering, float d, float on) {
        if (dir == 1) return (entering ? d > 0 : d < 0) ? 0.f : on;
        if (dir == 0) return (entering ? d < 0 : d > 0) ? 0.f : on;
        return std::nullopt;
    }
    // The main camera's child `name` with its emitter, its rate now in `rate`; null (and a
    // warning naming `marker`) when there is none.
    static Ref<ParticleSystem> Find(const std::string& name, const Entity& marker, float& rate);
    // The rule applied to `emitter` (if it still exists) when `other` is the bus.
    static void Switch(const Ref<ParticleSystem>& emitter, const Entity& marker, Collider2D& other, int dir,
                       bool entering, float on);
};

}  // namespace sr
