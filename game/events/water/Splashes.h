#pragma once
// What every splash of the water family does, in one place: a one-shot sound from its own
// child entity "Audio:<clip>" of the water, spaced out so a run of hits does not rattle, and
// the spray, an instance of a particle template coloured like the water and drawn with it.
#include <string>

#include "engine/core/Math.h"

namespace sr {

class Entity;
class Renderer;

struct Splashes {
    // The clip once from a new child "Audio:<clip>" of `owner`, removed when it has been heard.
    static void PlayOnce(Entity& owner, const std::string& clip, float volume);
    // PlayOnce, unless less than a random 0.15-0.3 s has passed since `lastTime` (then updated).
    static void PlaySound(Entity& owner, const std::string& clip, float volume, float& lastTime);
    // The template under `owner` at `localPos`, turned by `euler` (null: as authored); its particles start with
    // `color`, `speed` and `lifetime`, on `drawnWith`'s sorting layer and order; it plays and
    // is removed after `lifetime` seconds.
    static void Spray(Entity& owner, const std::string& splashTemplate, Vec3 localPos, const Vec3* euler, Color color,
                      float speed, float lifetime, const Renderer* drawnWith);
};

}  // namespace sr
