/*
 * Appends each named event to a log file as one JSON line, then reports it to the trace. LogEvent
 * asks sinkPath for the file on every call, writes and flushes, and hands the file to Trim once it
 * outgrows the cap. A failed write or trim throws before the trace is reached.
 */
#include "engine/platform/AnalyticsClient.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/app/EngineOptions.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sr {

namespace {
std::string g_sinkPath;

// Keeps the newest lines that fit in `keep` bytes, through a temporary file and a rename so
// a crash leaves either the old log or the trimmed one.
void Trim(const std::string& path, size_t keep) {
    namespace fs = std::filesystem;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= std::streamoff(keep)) return;
    in.seekg(size - std::streamoff(keep));
    std::string tail(keep, '\0');
    in.read(tail.data(), std::streamsize(keep));
    tail.resize(size_t(in.gcount()));
    // The cut usually lands inside a line, so everything through the first newline goes: a tail of
    // 1}, newline, {A}, newline keeps only {A} and its newline. A tail without a newline is
    // emptied.
    size_t firstWhole = tail.find('\n');
    tail.erase(0, firstWhole == std::string::npos ? tail.size() : firstWhole + 1);
    in.close();
    std::string temp = path + ".trim";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << tail;
        // Flushing here brings out a full disk while the old log is still in place, before the
        // rename replaces it.
        if (!(out << std::flush)) {
            std::error_code ec;
            fs::remove(temp, ec);
            throw AnalyticsWriteError("analytics: cannot trim " + path);
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) throw AnalyticsWriteError("analytics: cannot trim " + path + ": " + ec.message());
}
}  // namespace

std::string AnalyticsClient::sinkPath() {
    if (!g_sinkPath.empty()) return g_sinkPath;
    namespace fs = std::filesystem;
    // With neither folder known this stays empty, and the path is relative to the working
    // directory.
    fs::path dir;
    if (!Settings::filePath().empty())
        dir = fs::path(Settings::filePath()).parent_path();
    else if (!RunOptions().prefsDir.empty())
        dir = RunOptions().prefsDir;
    return (dir / "analytics.jsonl").string();
}

void AnalyticsClient::sinkPath(std::string path) { g_sinkPath = std::move(path); }

void AnalyticsClient::LogEvent(std::string_view name) {
    if (name.empty()) throw AnalyticsError("analytics: an event needs a name");
    std::string path = sinkPath();
    auto utc = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", Time::unscaledTimeD());
    std::string line = "{\"name\":\"" + Trace::Escape(name) + "\",\"scene\":\"" +
                       Trace::Escape(Scene::Get().activeSceneName()) + "\",\"t\":" + t +
                       ",\"utc\":" + std::to_string(utc) + "}\n";
    // Cleared so that the message cannot carry an error left by an earlier call; if it stays 0, no
    // reason is added.
    errno = 0;
    std::streamoff size = 0;
    {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) out << line << std::flush;
        if (!out) {
            int err = errno;
            throw AnalyticsWriteError("analytics: cannot write " + path + (err ? std::string(": ") + std::strerror(err) : ""));
        }
        // After an append the write position is the end of the file, so this is its whole size.
        size = out.tellp();
    }
    // Cutting to half, 524288 of 1048576 bytes, leaves room for many events before the next
    // rewrite.
    if (size > std::streamoff(kCapBytes)) Trim(path, kCapBytes / 2);
    Trace::Emit("analytics", {{"name", name}});
}

}  // namespace sr
