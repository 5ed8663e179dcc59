#pragma once
// What the snow family shares: the smash of a snowball or a lump ("snow_ball_smash_1" or
// "_2", at random, overlapping), and "seen": an entity whose renderer a camera shows now, so
// that things bursting out of view stay quiet.
#include "engine/core/Object.h"

namespace sr {

class Entity;
class Fields;

struct SnowSmash {
    static void Play();
    static void Needs(Fields& f);  // the clips, for a scene's loading list
    static bool Seen(const Ref<Entity>& e);
    static bool Seen(const Entity& e);
};

}  // namespace sr
