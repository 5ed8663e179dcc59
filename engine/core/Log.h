#pragma once
// The engine's log: information, warnings and errors, written to stderr and delivered to
// listeners (the debug console, the trace, tests).
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace sr {

enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // (level, text, stack trace or empty where the platform gives none)
    static Event<LogLevel, const std::string&, const std::string&>& OnMessage();
    // Tests and headless runs keep stderr quiet.
    static void SetEcho(bool echo);
    static bool echo();
    static const char* LevelName(LogLevel level);
};

}  // namespace sr
