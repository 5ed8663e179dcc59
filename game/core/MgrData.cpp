/*
 * Holds only the SR_COMPONENT line for MgrData, whose members are defined inline.
 */
#include "game/core/MgrData.h"

namespace sr {
SR_COMPONENT(MgrData);
}
