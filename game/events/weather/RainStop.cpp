#include "game/events/weather/RainStop.h"

namespace sr {

SR_COMPONENT(RainStop);

}  // namespace sr
