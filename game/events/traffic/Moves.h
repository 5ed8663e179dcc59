#pragma once
// How the traffic moves an entity that may carry a kinematic body: by the body's MovePosition
// (so what it pushes feels its speed), else by its transform.
#include "engine/core/Math.h"

namespace sr {

class Entity;

// Moves `e` by `distance` along its own x axis.
void MoveAlongOwnX(Entity& e, float distance);
// Moves `e` to the layer "IgronBus" with every entity below it (a prop done with the bus).
void IgnoreBus(Entity& e);
// Every seated passenger of the scene's bus becomes `Suprise` (optionally grumbling too).
void SurpriseSeated(bool angry = false);

}  // namespace sr
