#pragma once
// What both kinds of fish share: a random step sign (-1 or 1), and turning round (the animator
// plays "Fish_Turn"; 0.3 s later the fish faces right, mirrored, or left at size s).
#include "engine/core/Object.h"

namespace sr {

class Animator;
class Component;

struct FishSwim {
    static int Sign();
    static void Turn(Component& fish, const Ref<Animator>& ani, bool right, float s);
};

}  // namespace sr
