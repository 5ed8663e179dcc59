#pragma once
// The input script of --input: one JSON object a line, such as
//   {"t":1.5,"type":"down","id":0,"x":512,"y":384}
// with "t" in unscaled seconds, "type" down, move, up or back, the finger "id" and the
// position in screen pixels (origin top-left). Read from outside, so every line is checked.
#include <string>
#include <string_view>

#include "engine/app/EngineSystem.h"

namespace sr {

struct TimedInput {
    double t = 0;
    InputEvent event;
};

// One line of the script; false with `error` saying why when it is not such an event.
bool ParseInputLine(std::string_view line, TimedInput& out, std::string& error);

}  // namespace sr
