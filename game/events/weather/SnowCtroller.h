#pragma once
// SnowCtroller: marks a snowy stretch's root in the scenes; it has no settings and does nothing.
#include "engine/core/Component.h"

namespace sr {

class SnowCtroller : public Component {};

}  // namespace sr
