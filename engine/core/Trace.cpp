/*
 * Writes events as JSON objects, one per line, to a file, to a list in memory, or to both. Emit
 * builds the line from the clock, the event name and the fields, passing text through Escape and
 * floating-point values through AppendNumber. With neither output on, it returns before building
 * anything.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/Utf8.h"

namespace sr {

namespace {
FILE* g_file = nullptr;
bool g_capture = false;
// Captured lines stay after capturing is switched off, until ClearLines.
std::vector<std::string> g_lines;
}  // namespace

bool Trace::Open(const std::string& path) {
    // The old file is closed first, so an empty path simply ends file output.
    Close();
    if (path.empty()) return true;
    g_file = std::fopen(path.c_str(), "w");
    return g_file != nullptr;
}

void Trace::Close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void Trace::Capture(bool on) { g_capture = on; }
bool Trace::Active() { return g_file || g_capture; }
const std::vector<std::string>& Trace::Lines() { return g_lines; }
void Trace::ClearLines() { g_lines.clear(); }

std::string Trace::Escape(std::string_view raw) {
    // Stays empty for valid text, which is then read in place; otherwise it owns the bytes that s
    // views.
    const std::string fixed = IsValidUtf8(raw) ? std::string() : ValidUtf8(raw);
    const std::string_view s = fixed.empty() ? raw : std::string_view(fixed);
    std::string out;
    out.reserve(s.size() + 2);
    // Unsigned, so bytes of multi-byte characters (0x80 and up) do not look negative and fall into
    // the control-character case below.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out;
}

static void AppendNumber(std::string& line, double v) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(v)) { line += "null"; return; }
    char buf[32];
    // Round to microseconds/millionths so the same run prints the same text everywhere.
    std::snprintf(buf, sizeof buf, "%.6g", std::round(v * 1e6) / 1e6);
    line += buf;
}

void Trace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
    if (!Active()) return;
    std::string line = "{\"t\":";
    char buf[32];
    // Unscaled time keeps advancing while the game is paused with timeScale 0.
    std::snprintf(buf, sizeof buf, "%.4f", Time::unscaledTimeD());
    line += buf;
    line += ",\"event\":\"";
    line += Escape(event);
    line += '"';
    for (const TraceField& f : fields) {
        line += ",\"";
        line += Escape(f.key);
        line += "\":";
        std::visit(
            [&](auto&& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string_view>) {
                    line += '"';
                    line += Escape(v);
                    line += '"';
                } else if constexpr (std::is_same_v<V, bool>) {
                    line += v ? "true" : "false";
                } else if constexpr (std::is_same_v<V, int64_t>) {
                    line += std::to_string(v);
                } else {
                    // Takes every remaining type, so a new non-numeric alternative needs its own
                    // branch above.
                    AppendNumber(line, v);
                }
            },
            f.value);
    }
    line += '}';
    if (g_file) {
        std::fputs(line.c_str(), g_file);
        std::fputc('\n', g_file);
        // Flushed per line, so that the events before a crash are already out of the process's
        // buffer.
        std::fflush(g_file);
    }
    // Moves the line away, so it must come after the file output.
    if (g_capture) g_lines.push_back(std::move(line));
}

}  // namespace sr
