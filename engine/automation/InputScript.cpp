/*
 * Turns a text file of timed touches into a list of events sorted by time. ReadInputScript loads
 * the file up to a size cap, splits it into lines and hands those that are not blank to
 * ParseInputLine, which checks the fields and fills one TimedInput. A bad line costs only itself:
 * its reason goes into `problems` with the line number and reading goes on.
 */
#include "engine/automation/InputScript.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/Json.h"

namespace sr {

namespace {
// A screen coordinate must fit a float; converting a larger double is undefined.
bool ReadCoordinate(const Value& v, float& out) {
    // `out` is written only on success, so a refused value leaves the event's coordinate as it
    // was.
    if (!v.IsNumber()) return false;
    const double d = v.AsDouble();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
    out = float(d);
    return true;
}
}  // namespace

bool ParseInputLine(std::string_view line, TimedInput& out, std::string& error) {
    Value v;
    std::string err;
    if (!ParseJson(line, v, &err) || !v.IsObject()) {
        error = "not a JSON object (" + err + ")";
        return false;
    }
    const Value* t = v.Find("t");
    const Value* type = v.Find("type");
    if (!t || !t->IsNumber() || !type || !type->IsString()) {
        error = "needs \"t\" and \"type\"";
        return false;
    }
    // The event is built in a local and copied to `out` at the very end, so a refused line leaves
    // the caller's `out` untouched.
    InputEvent e;
    const std::string& ty = type->AsString();
    if (ty == "down") e.type = InputEvent::Type::Down;
    else if (ty == "move") e.type = InputEvent::Type::Move;
    else if (ty == "up") e.type = InputEvent::Type::Up;
    else if (ty == "back") e.type = InputEvent::Type::Back;
    else {
        error = "unknown input type \"" + ty + "\"";
        return false;
    }
    if (const Value* id = v.Find("id")) {
        // A value that is not a number becomes 0.5, which fails the whole-number test below, so
        // one message serves both cases. The range is tested before the cast to int, which would
        // be undefined for a larger double.
        const double d = id->IsNumber() ? id->AsDouble() : 0.5;
        if (d != std::floor(d) || d < double(INT32_MIN) || d > double(INT32_MAX)) {
            error = "\"id\" must be a whole number of at most 32 bits";
            return false;
        }
        e.id = int(d);
    }
    if (const Value* x = v.Find("x"); x && !ReadCoordinate(*x, e.x)) {
        error = "\"x\" must be a number within the range of a float";
        return false;
    }
    if (const Value* y = v.Find("y"); y && !ReadCoordinate(*y, e.y)) {
        error = "\"y\" must be a number within the range of a float";
        return false;
    }
    out.t = t->AsDouble();
    out.event = e;
    return true;
}

std::vector<TimedInput> ReadInputScript(const std::string& path, std::vector<std::string>& problems) {
    std::vector<TimedInput> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back("The input script " + path + " cannot be read");
        return out;
    }
    std::string text;
    std::vector<char> chunk(size_t(64) << 10);
    // Reading goes on until the text is longer than the cap, not just equal to it: a file of
    // exactly the cap ends on an empty read and is not reported as cut.
    while (text.size() <= kMaxInputScriptBytes) {
        in.read(chunk.data(), std::streamsize(chunk.size()));
        if (in.gcount() <= 0) break;
        text.append(chunk.data(), size_t(in.gcount()));
    }
    if (text.size() > kMaxInputScriptBytes) {
        text.resize(kMaxInputScriptBytes);
        text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);  // no half line
        problems.push_back("The input script " + path + " is larger than " + std::to_string(kMaxInputScriptBytes >> 20) +
                           " MB; only its first lines up to that size are read");
    }
    int n = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        // Blank lines are counted too, so the number in a problem matches the line in an editor.
        ++n;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        TimedInput input;
        std::string err;
        if (!ParseInputLine(line, input, err)) {
            problems.push_back(path + ":" + std::to_string(n) + ": " + err);
            continue;
        }
        out.push_back(input);
    }
    // Stable, so events with the same time keep their order in the file: a "down" and an "up" both
    // at 1.5 stay in that order.
    std::stable_sort(out.begin(), out.end(), [](const TimedInput& a, const TimedInput& b) { return a.t < b.t; });
    return out;
}

}  // namespace sr
