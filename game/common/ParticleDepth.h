#pragma once
// ParticleDepth: an empty marker designers put on particle effects; it carries no behaviour.
#include "engine/core/Component.h"

namespace sr {

class ParticleDepth : public Component {};

}  // namespace sr
