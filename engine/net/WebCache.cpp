/*
 * Stores downloaded bodies on disk, one file per address, behind a text header that names the
 * address and version. PathFor() turns an address into a file name inside directory(). Read() and
 * IsCached() accept a file when its start equals the header they build themselves, and Write()
 * puts a new file in place by renaming a finished temporary one. The explicit folder is shared
 * state, guarded by a mutex.
 */
#include "engine/net/WebCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace fs = std::filesystem;

namespace sr {

namespace {

constexpr std::string_view kMagic = "SRCACHE1\n";
constexpr std::string_view kSuffix = ".cache";

std::mutex& DirMutex() {
    static std::mutex m;
    return m;
}
std::string& ExplicitDir() {
    static std::string dir;
    return dir;
}

// 64-bit FNV-1a: stable across runs and platforms, which std::hash is not.
uint64_t Fnv1a(std::string_view s) {
    // File names come from this value, so changing a constant or the order of the steps would
    // leave existing cache files unfound.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Header(std::string_view url, uint32_t version) {
    // Three lines, each closed by a newline. The last newline matters: without it version 3 would
    // match a file stored at version 31, whose header begins the same way.
    std::string h(kMagic);
    h += url;
    h += '\n';
    h += std::to_string(version);
    h += '\n';
    return h;
}

}  // namespace

void WebCache::SetDirectory(std::string directory) {
    std::lock_guard lock(DirMutex());
    ExplicitDir() = std::move(directory);
}

std::string WebCache::directory() {
    {
        std::lock_guard lock(DirMutex());
        if (!ExplicitDir().empty()) return ExplicitDir();
    }
    const std::string& settings = Settings::filePath();
    if (!settings.empty()) return (fs::path(settings).parent_path() / "cache").string();
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = ".";
    return (tmp / "sunnyroad-cache").string();
}

std::string WebCache::PathFor(std::string_view url) {
    char name[32];
    // Zero-padded to 16 hex digits, which fit the buffer with their terminator. The version is not
    // part of the name, so storing a new version replaces the old one.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(url)));
    return (fs::path(directory()) / (std::string(name) + std::string(kSuffix))).string();
}

bool WebCache::Read(const std::string& path, std::string_view url, uint32_t version, size_t maxBytes,
                    std::vector<uint8_t>& body) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string header = Header(url, version);
    std::string got(header.size(), '\0');
    // A file shorter than the header fails here too, so the subtraction below cannot wrap.
    if (!in.read(got.data(), static_cast<std::streamsize>(got.size())) || got != header) return false;
    in.seekg(0, std::ios::end);
    const auto end = static_cast<size_t>(in.tellg());
    const size_t size = end - header.size();
    if (size > maxBytes) return false;
    in.seekg(static_cast<std::streamoff>(header.size()));
    body.resize(size);
    if (size && !in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(size))) {
        body.clear();
        return false;
    }
    return true;
}

bool WebCache::Write(const std::string& path, std::string_view url, uint32_t version,
                     const std::vector<uint8_t>& body, std::string& error) {
    std::error_code ec;
    fs::path target(path);
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot create the cache folder " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // A unique temporary name: two downloads of one address may finish together.
    std::random_device rd;
    fs::path tmp = target;
    tmp += ".tmp-" + std::to_string(rd());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::string header = Header(url, version);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        // Flushing before the test brings out errors, such as a full disk, that buffered writes
        // would hide.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            error = "cannot write the cache file " + tmp.string();
            return false;
        }
    }
    // The stream's scope has closed the file by now, so what gets the final name is complete.
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = "cannot store the cache file " + target.string();
        return false;
    }
    return true;
}

size_t WebCache::Clear() {
    std::error_code ec;
    fs::path dir(directory());
    size_t removed = 0;
    // A missing folder sets ec at once, so the loop is skipped and the result is 0.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != kSuffix) continue;
        // A separate error code: a file that cannot be removed goes uncounted and does not end the
        // loop.
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

bool WebCache::IsCached(std::string_view url, uint32_t version) {
    std::ifstream in(PathFor(url), std::ios::binary);
    const std::string header = Header(url, version);
    std::string got(header.size(), '\0');
    // Just the header is compared; the body's length is not checked.
    return in && in.read(got.data(), static_cast<std::streamsize>(got.size())) && got == header;
}

}  // namespace sr
