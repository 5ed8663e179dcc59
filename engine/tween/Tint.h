#pragma once
// The colour a tween changes on an entity: the colour of its first renderer (a UI widget,
// whose alpha reaches the widgets below it, a sprite, a label, a mesh). Alpha and colour
// tweens of both tween layers go through here.
#include "engine/core/Math.h"

namespace sr {

class Entity;

// False when the entity has no renderer (the value is then left alone).
bool ReadTint(const Entity& e, Color& out);
bool WriteTint(Entity& e, const Color& c);

}  // namespace sr
