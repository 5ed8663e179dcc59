#include "game/events/weather/SnowStop.h"

namespace sr {

SR_COMPONENT(SnowStop);

}  // namespace sr
