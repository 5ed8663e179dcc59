/*
 * Sends log messages to stderr and to listeners, and turns caught exceptions into log errors. The
 * level shortcuts all go through Write, which echoes first and invokes the event second, so a
 * message is already on stderr if a listener then fails. ReportFailure ends in the same path and
 * falls back to plain stderr when that path itself fails.
 */
#include "engine/core/Log.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

#include "engine/core/Utf8.h"

namespace sr {

static bool g_echo = true;

// A function-local static is built on first use, so code running during static initialisation can
// already subscribe or log.
Event<LogLevel, const std::string&, const std::string&>& Log::OnMessage() {
    static Event<LogLevel, const std::string&, const std::string&> e;
    return e;
}

void Log::SetEcho(bool echo) { g_echo = echo; }
bool Log::echo() { return g_echo; }

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

static std::string StackTrace() {
#if defined(__GLIBC__)
    void* frames[24];
    int n = backtrace(frames, 24);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    if (names) {
        // The first three are this function, Write and the level shortcut when none of them is
        // inlined.
        for (int i = 3; i < n; ++i) {  // skip the log's own frames
            out += names[i];
            out += '\n';
        }
        // backtrace_symbols allocates one block for the whole array, so the single strings must
        // not be freed.
        free(names);
    }
    return out;
#else
    return {};
#endif
}

void Log::Write(LogLevel level, std::string_view text) {
    std::string msg = ValidUtf8(text);
    // Information skips the trace, which keeps frequent messages cheap.
    std::string stack = level == LogLevel::Info ? std::string() : StackTrace();
    if (g_echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), msg.c_str());
    OnMessage().Invoke(level, msg, stack);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

}  // namespace sr

namespace sr {

void ThrowMissingReference() {
    throw MissingReference("a Ref was followed after its target was destroyed");
}

// Call only from inside a catch block: the bare throw below rethrows the current exception to
// learn its type, and with none active it would end the program.
void ReportFailure(std::string_view where) noexcept {
    // A log listener that fails would land here again: the second time only stderr hears it.
    thread_local int depth = 0;
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const MissingReference& e) {
        what = std::string("MissingReference: ") + e.what();
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string line = std::string(where) + " failed: " + what;
    if (depth > 0) {
        std::fprintf(stderr, "[error] %s\n", line.c_str());
        return;
    }
    ++depth;
    try {
        Log::Error(line);
    } catch (...) {
        std::fprintf(stderr, "[error] %s\n", line.c_str());
    }
    --depth;
}

}  // namespace sr
