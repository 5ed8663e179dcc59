#include "game/events/weather/SnowCtroller.h"

namespace sr {

SR_COMPONENT(SnowCtroller);

}  // namespace sr
