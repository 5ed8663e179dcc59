#include "game/common/ParticleDepth.h"

namespace sr {

SR_COMPONENT(ParticleDepth);

}  // namespace sr
