// The automation input script: whatever a line holds, reading it ends, nothing overflows, and
// an accepted line is a touch or back key with a finite place on some screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/automation/InputScript.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sr;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A script is read line by line, as the automation system reads it.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        TimedInput input;
        std::string error;
        if (!ParseInputLine(line, input, error)) {
            Check(!error.empty());
            continue;
        }
        using Type = InputEvent::Type;
        const Type t = input.event.type;
        Check(t == Type::Down || t == Type::Move || t == Type::Up || t == Type::Back);
        Check(std::isfinite(input.event.x) && std::isfinite(input.event.y));
        Check(!std::isnan(input.t));
    }
    return 0;
}
