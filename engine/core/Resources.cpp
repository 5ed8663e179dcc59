/*
 * Turns resource paths into files under the asset root and loads them as text or as parsed, shared
 * templates. A path is checked by IsSafePath, then Locate tries it with each extension, and
 * LoadTemplate caches the parsed document under the resource path. The root and the cache are
 * shared by all callers, so changing the root empties the cache.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace sr {

namespace fs = std::filesystem;

namespace {
std::string& Root() {
    static std::string root = [] {
        // A non-empty environment variable wins over the built-in default. It is read once, on
        // first use.
        if (const char* env = std::getenv("SR_ASSETS"); env && *env) return std::string(env);
#ifdef SR_DEFAULT_ASSETS
        return std::string(SR_DEFAULT_ASSETS);
#else
        return std::string("assets");
#endif
    }();
    return root;
}
std::map<std::string, std::shared_ptr<const Document>, std::less<>>& Templates() {
    // std::less<> lets find take a string_view without building a string.
    static std::map<std::string, std::shared_ptr<const Document>, std::less<>> t;
    return t;
}
}  // namespace

void Resources::SetAssetRoot(std::string dir) {
    Root() = std::move(dir);
    Templates().clear();
}
const std::string& Resources::assetRoot() { return Root(); }
std::string Resources::resourceDir() { return Root() + "/resources"; }
std::string Resources::sceneDir() { return Root() + "/scenes"; }
std::string Resources::streamingDir() { return Root() + "/streaming"; }
std::string Resources::fontPath() { return Root() + "/fonts/wqy-microhei.ttc"; }

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash be seen as an empty last part: "a/b" passes, while "a/", "a//b"
    // and "../a" are refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Resources::Locate(std::string_view path, const std::vector<std::string_view>& extensions) {
    if (!IsSafePath(path)) return {};
    std::string base = resourceDir() + "/" + std::string(path);
    std::error_code ec;
    // Order matters: the first extension with a regular file wins. The error code overload keeps a
    // failed lookup from throwing.
    for (std::string_view ext : extensions) {
        std::string file = base + std::string(ext);
        if (fs::is_regular_file(file, ec)) return file;
    }
    return {};
}

bool Resources::Exists(std::string_view path, const std::vector<std::string_view>& extensions) {
    return !Locate(path, extensions).empty();
}

std::shared_ptr<const Document> Resources::LoadTemplate(std::string_view path) {
    auto& cache = Templates();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string file = Locate(path, {".json"});
    // Failures are not cached, so a later call looks again.
    if (file.empty()) return nullptr;
    std::string text;
    if (!ReadTextFile(file, text)) return nullptr;
    // Named by its resource path, so messages and bundle lookups use what callers asked for.
    auto doc = Document::Parse(text, std::string(path));
    if (!doc) return nullptr;
    cache.emplace(std::string(path), doc);
    return doc;
}

bool Resources::LoadText(std::string_view path, std::string& out) {
    std::string file = Locate(path, {".json", ".txt", ""});
    return !file.empty() && ReadTextFile(file, out);
}

void Resources::UnloadUnused() {
    auto& cache = Templates();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means only the cache holds the document.
        if (it->second.use_count() == 1) it = cache.erase(it);
        else ++it;
    }
}

}  // namespace sr
