#pragma once
// The automation trace: one JSON object per line, each with "t" (unscaled seconds) and
// "event". Layers that do a thing report it here themselves (the audio source that starts, the
// settings store that writes, the platform's open-URL call), so the trace tells what happened.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sr {

struct TraceField {
    std::string_view key;
    std::variant<std::string_view, double, int64_t, bool> value;
    TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
    TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(double(v)) {}
    TraceField(std::string_view k, int v) : key(k), value(int64_t(v)) {}
    TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
};

class Trace {
public:
    // Writes to a file from now on (empty path: no file). Lines are also kept in memory
    // while Capture(true) is on, for tests.
    static bool Open(const std::string& path);
    static void Close();
    static void Capture(bool on);
    static bool Active();
    static void Emit(std::string_view event, std::initializer_list<TraceField> fields);
    static const std::vector<std::string>& Lines();
    static void ClearLines();
    static std::string Escape(std::string_view s);
};

}  // namespace sr
