/*
 * Keeps a map of string, int and float values in memory and mirrors it to one JSON file. A setter
 * changes the map, traces the change and rewrites the whole file; a delete does the same without
 * the trace. Opening picks the folder, clears out abandoned temporary files and loads what is
 * stored, and any access that comes first opens the platform's folder by itself. The application's
 * name therefore has to be set before that first access, because the path then stays fixed until
 * another Open.
 */
#include "engine/core/Settings.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <variant>

#include <SDL.h>

#if defined(__unix__) || defined(__APPLE__)
#include <csignal>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#endif

#include "engine/core/DurableFile.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/RepeatedFailure.h"
#include "engine/core/Trace.h"

namespace sr {

namespace fs = std::filesystem;

namespace {
long ProcessId() {
#if defined(__unix__) || defined(__APPLE__)
    return long(getpid());
#else
    return 0;
#endif
}

// A write that died with its process (a kill, a power cut) leaves its temporary file behind;
// one of a copy of the game still running is that copy's own.
bool WriterGone(const std::string& name) {
    // settings.json.<pid>.<n>.tmp
    const std::string prefix = "settings.json.";
    // The length test keeps the ".tmp" ending from overlapping the prefix. For
    // "settings.json.4321.7.tmp" the middle is "4321.7", and the digits before its dot give pid
    // 4321.
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 4 || name.substr(name.size() - 4) != ".tmp") return false;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const size_t dot = middle.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    long pid = 0;
    for (size_t i = 0; i < dot; ++i) {
        // The bound is tested before the multiplication, so pid can reach at most 1000000009,
        // which still fits a 32-bit long.
        if (middle[i] < '0' || middle[i] > '9' || pid > 100000000) return false;
        pid = pid * 10 + (middle[i] - '0');
    }
#if defined(__unix__) || defined(__APPLE__)
    // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for
    // another user's process, means it is still there. A file with our own pid comes from an
    // earlier process that had the same number, since Save finishes with its temporary file before
    // it returns.
    return pid == ProcessId() || (kill(pid_t(pid), 0) != 0 && errno == ESRCH);
#else
    return pid == ProcessId();
#endif
}

void RemoveLeftovers(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!WriterGone(name)) continue;
        // Has its own error code, so a file that cannot be removed does not end the walk, which
        // stops on ec.
        std::error_code rm;
        if (fs::remove(it->path(), rm)) Log::Info("Stored settings: removed " + name + ", left by a write that never finished");
    }
}

RepeatedFailure& WriteFailures() {
    static RepeatedFailure failures("Stored settings");
    return failures;
}

using Entry = std::variant<std::string, int, float>;
struct Store {
    std::string path;
    // The transparent comparison lets find() take a string_view without building a std::string.
    std::map<std::string, Entry, std::less<>> values;
    bool opened = false;
};
Store& S() {
    static Store s;
    return s;
}

// The game names itself (Settings::SetApplication); runs that do not, such as tools, share one folder.
std::string& Organisation() {
    static std::string o;
    return o;
}
std::string& Application() {
    static std::string a = "sr-engine";
    return a;
}

std::string PlatformFolder() {
    // SDL allocates the path and returns null on failure, so it is copied before being freed.
    char* p = SDL_GetPrefPath(Organisation().c_str(), Application().c_str());
    std::string out = p ? p : "";
    SDL_free(p);
    if (!out.empty()) return out;
    // Started without HOME and XDG_DATA_HOME (a service, `env -i`): the account's own home
    // folder still holds the same place; failing that, the current folder. Said either way.
    std::error_code ec;
    std::string home;
#if defined(__unix__) || defined(__APPLE__)
    char buffer[4096];
    passwd entry{}, *found = nullptr;
    // A result of 0 with found still null means the account has no entry. The strings in entry
    // point into buffer, so the folder is copied out before this block ends.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir && *found->pw_dir)
        home = found->pw_dir;
#endif
    if (!home.empty()) {
        out = (fs::path(home) / ".local" / "share" / Organisation() / Application()).string() + "/";
        Log::Info("Settings: HOME and XDG_DATA_HOME are unset; settings are kept in " + out +
                  " (in the account's home folder; --prefs DIR chooses another)");
    } else {
        out = fs::absolute(".", ec).string() + "/";
        Log::Warning("Settings: no home folder is known (HOME and XDG_DATA_HOME are unset); settings are kept in the "
                     "current folder, " + out + " (--prefs DIR chooses another)");
    }
    return out;
}

// A store larger than this is not ours: it is set aside unread.
constexpr std::uintmax_t kMaxStoreBytes = 1 << 20;

// The damaged store is kept beside the new one for whoever wants to look at it.
void SetAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    fs::rename(path, path + ".bad", ec);
    Log::Warning("Stored settings at " + path + " are damaged (" + why + "); " +
                 (ec ? "they could not be moved aside" : "kept as " + path + ".bad") + "; using defaults");
}

// Replaces the values in memory with the file's. They are cleared first, so whichever way this
// returns, nothing from an earlier store remains. A missing file is the normal first run and is
// not logged.
void Load() {
    Store& s = S();
    s.values.clear();
    std::string text;
    std::error_code ec;
    if (!fs::exists(s.path, ec)) return;
    std::uintmax_t size = fs::file_size(s.path, ec);
    // If the size cannot be had, the read below decides instead.
    if (!ec && size > kMaxStoreBytes) {
        SetAside(s.path, std::to_string(size) + " bytes, far larger than settings ever are");
        return;
    }
    // A file that cannot be read may still be intact, so unlike a damaged one it is not renamed.
    if (!ReadTextFile(s.path, text)) {
        Log::Warning("Stored settings at " + s.path + " cannot be read; using defaults");
        return;
    }
    Value root;
    std::string err;
    // An empty file never reaches the parser, so err stays empty and the reason given is "not an
    // object", as for a root such as [1].
    if (text.empty() || !ParseJson(text, root, &err) || !root.IsObject()) {
        SetAside(s.path, err.empty() ? "not an object" : err);
        return;
    }
    for (const auto& m : root.AsMembers()) {
        const Value& v = m.value;
        // The tag inside each member gives its type, as in {"volume": {"f": 0.5}}. An int outside
        // 32 bits, such as {"i": 3000000000}, fails its test and, having no "f" either, is left
        // out.
        if (const Value* sv = v.Find("s"); sv && sv->IsString()) s.values[m.key] = sv->AsString();
        else if (const Value* iv = v.Find("i"); iv && iv->IsInt() && iv->AsInt() >= INT32_MIN && iv->AsInt() <= INT32_MAX)
            s.values[m.key] = int(iv->AsInt());
        else if (const Value* fv = v.Find("f"); fv && fv->IsNumber()) {
            // Beyond a float it would be infinity, which the next save could not write.
            if (std::fabs(fv->AsDouble()) <= double(FLT_MAX)) s.values[m.key] = float(fv->AsDouble());
            else Log::Warning("Stored setting " + m.key + " is out of range for a float; it is left out");
        }
    }
}

// Used for the trace only: %g keeps six significant digits, while Save writes the float itself.
std::string Text(const Entry& e) {
    if (auto* s = std::get_if<std::string>(&e)) return *s;
    if (auto* i = std::get_if<int>(&e)) return std::to_string(*i);
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(std::get<float>(e)));
    return b;
}

void Ensure() {
    if (!S().opened) Settings::Open();
}

// The setters call this after storing the value. Save's result is not needed: after a failed write
// the value stays in memory, and the next save writes the whole map again.
void Changed(std::string_view key, const Entry& e) {
    Trace::Emit("setting", {{"key", key}, {"value", Text(e)}});
    Settings::Save();
}
}  // namespace

void Settings::SetApplication(std::string organisation, std::string application) {
    Organisation() = std::move(organisation);
    // An empty application name keeps the previous one, whereas an empty organisation is taken as
    // given.
    if (!application.empty()) Application() = std::move(application);
}

void Settings::Open(const std::string& directory) {
    Store& s = S();
    std::string dir = directory.empty() ? PlatformFolder() : directory;
    // The file name is appended as plain text, so the folder must end in a slash.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::error_code ec;
    fs::create_directories(dir, ec);
    s.path = dir + "settings.json";
    s.opened = true;
    RemoveLeftovers(dir);
    Load();
}

const std::string& Settings::filePath() {
    Ensure();
    return S().path;
}

bool Settings::HasKey(std::string_view key) {
    Ensure();
    return S().values.find(key) != S().values.end();
}

void Settings::DeleteKey(std::string_view key) {
    Ensure();
    auto it = S().values.find(key);
    // An absent key changes nothing, so the file is not rewritten.
    if (it == S().values.end()) return;
    S().values.erase(it);
    Save();
}

void Settings::DeleteAll() {
    Ensure();
    S().values.clear();
    Save();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    Ensure();
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::string(fallback);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// The fallback also answers for a key stored with another type, as nothing is converted: after
// SetInt("n", 3), GetFloat("n", 1.5f) returns 1.5.
int Settings::GetInt(std::string_view key, int fallback) {
    Ensure();
    auto it = S().values.find(key);
    if (it == S().values.end()) return fallback;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) {
    Ensure();
    auto it = S().values.find(key);
    if (it == S().values.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

void Settings::SetString(std::string_view key, std::string_view value) {
    Ensure();
    Entry e = std::string(value);
    // Replaces the type along with the value. The file is written even if the value is the same as
    // before, so callers should not set keys every frame.
    S().values.insert_or_assign(std::string(key), e);
    Changed(key, e);
}

void Settings::SetInt(std::string_view key, int value) {
    Ensure();
    Entry e = value;
    S().values.insert_or_assign(std::string(key), e);
    Changed(key, e);
}

void Settings::SetFloat(std::string_view key, float value) {
    Ensure();
    // Returns before the map is touched, so the old value stays and nothing is traced or saved.
    if (!std::isfinite(value)) {
        // JSON has no infinity or NaN; storing one would read back as null.
        Log::Warning("Stored setting " + std::string(key) + " not changed: " + std::to_string(value) + " cannot be stored");
        return;
    }
    Entry e = value;
    S().values.insert_or_assign(std::string(key), e);
    Changed(key, e);
}

bool Settings::Save() {
    Ensure();
    Store& s = S();
    Value root = Value::MakeObject();
    for (const auto& [k, e] : s.values) {
        Value v = Value::MakeObject();
        // These tags must match the ones Load looks for.
        if (auto* str = std::get_if<std::string>(&e)) v["s"] = *str;
        else if (auto* i = std::get_if<int>(&e)) v["i"] = int64_t(*i);
        else v["f"] = double(std::get<float>(e));
        root[k] = std::move(v);
    }
    std::string text = ToJson(root);
    // Temporary file, flush, rename: a crash mid-write leaves the old file whole. The name is
    // this process's own, so two copies of the game sharing the folder never write one file.
    static unsigned counter = 0;
    // WriterGone parses this name, so the two have to change together.
    std::string tmp = s.path + "." + std::to_string(ProcessId()) + "." + std::to_string(++counter) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The flush and the close stand before "&& ok" so that they run even after an earlier failure;
    // otherwise the file would stay open.
    if (f) ok = (std::fflush(f) == 0) && ok;
#if defined(__unix__) || defined(__APPLE__)
    if (f && ok) ok = fsync(fileno(f)) == 0;  // on disk before the rename makes it the store
#endif
    if (f) ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    // Runs only after a successful close, which can itself report a write error.
    if (ok) fs::rename(tmp, s.path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        WriteFailures().Failed(s.path, "Stored settings could not be written to " + s.path +
                                           "; the game goes on without saving (further failures are counted)");
        return false;
    }
    // The rename is an entry in the folder, so the folder is synced too for it to survive a power
    // cut.
    SyncFolder(fs::path(s.path).parent_path().string());
    WriteFailures().Worked();
    return true;
}

}  // namespace sr
