#pragma once
// The input script of --input: one JSON object a line, such as
//   {"t":1.5,"type":"down","id":0,"x":512,"y":384}
// with "t" in unscaled seconds, "type" down, move, up or back, the finger "id" and the
// position in screen pixels (origin top-left). Read from outside, so every line is checked.
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/EngineSystem.h"

namespace sr {

struct TimedInput {
    double t = 0;
    InputEvent event;
};

// One line of the script; false with `error` saying why when it is not such an event.
bool ParseInputLine(std::string_view line, TimedInput& out, std::string& error);

// Far more than any script of ours (a day of touches); what lies beyond is not read, so a
// device or a huge file given by mistake costs no more than this.
constexpr size_t kMaxInputScriptBytes = size_t(16) << 20;
// The script at `path`, at most kMaxInputScriptBytes of it, in the order of its times. Each
// line that is not an event, and a script cut at the cap, is one entry of `problems`.
std::vector<TimedInput> ReadInputScript(const std::string& path, std::vector<std::string>& problems);

}  // namespace sr
