#include "engine/automation/InputScript.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/core/Json.h"

namespace sr {

namespace {
// A screen coordinate must fit a float; converting a larger double is undefined.
bool ReadCoordinate(const Value& v, float& out) {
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

}  // namespace sr
