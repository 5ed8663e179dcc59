/*
 * Turns resource paths into files under one asset root, and loads templates and text from them.
 * Locate is the common gate: it checks the path, then tries the extensions in turn. Parsed
 * templates are kept in a cache that shares the unload and statistics passes with every other
 * registered cache.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"

namespace sr {

namespace fs = std::filesystem;

namespace {
std::string& Root() {
    // Settled once, at first use: a non-empty SR_ASSETS wins, then the default built in, then
    // "assets". Later changes to the environment have no effect; SetAssetRoot does.
    static std::string root = [] {
        if (const char* env = std::getenv("SR_ASSETS"); env && *env) return std::string(env);
#ifdef SR_DEFAULT_ASSETS
        return std::string(SR_DEFAULT_ASSETS);
#else
        return std::string("assets");
#endif
    }();
    return root;
}
ResourceCache<const Document>& Templates() {
    static ResourceCache<const Document> t("templates");
    return t;
}
}  // namespace

void Resources::SetAssetRoot(std::string dir) {
    Root() = std::move(dir);
    // Entries are keyed by resource path without the root, so old ones would still answer for
    // files under the new root.
    Templates().Clear();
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
    // `<=` lets a trailing slash be seen: for "ui/" the last round starts at 3, finds an empty
    // part and refuses the path. "ui//menu" and "ui/../menu" are refused too, "ui/menu" passes.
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
    // The order of extensions is a priority: the first regular file found wins. An empty result
    // means a refused path or no match.
    for (std::string_view ext : extensions) {
        std::string file = base + std::string(ext);
        if (fs::is_regular_file(file, ec)) return file;
    }
    return {};
}

bool Resources::Exists(std::string_view path, const std::vector<std::string_view>& extensions) {
    return !Locate(path, extensions).empty();
}

size_t Resources::FileSize(const std::string& file) {
    std::error_code ec;
    auto n = fs::file_size(file, ec);
    // 0 stands for an empty file as well as one whose size cannot be read.
    return ec ? 0 : size_t(n);
}

std::shared_ptr<const Document> Resources::LoadTemplate(std::string_view path, std::string* problem) {
    auto& cache = Templates();
    // Only successful loads are stored here, so a template that failed is looked for again at the
    // next call.
    if (auto hit = cache.Find(path); hit && *hit) return *hit;
    std::string file = Locate(path, {".json"});
    if (file.empty()) {
        if (problem) *problem = "is missing from " + resourceDir();
        return nullptr;
    }
    std::string text;
    if (!ReadTextFile(file, text)) {
        if (problem) *problem = "cannot be read: " + file;
        return nullptr;
    }
    // Named by its resource path, so messages and bundle lookups use what callers asked for.
    std::string error;
    auto doc = Document::Parse(text, std::string(path), &error);
    if (!doc) {
        // A caller that passes `problem` gets the text and nothing is logged, which lets it decide
        // whether to report.
        if (problem) *problem = "is damaged: " + file + ": " + error;
        else Log::Error(std::string(path) + ": " + error);
        return nullptr;
    }
    return cache.Put(std::string(path), doc, text.size());
}

bool Resources::LoadText(std::string_view path, std::string& out) {
    std::string file = Locate(path, {".json", ".txt", ""});
    return !file.empty() && ReadTextFile(file, out);
}

size_t Resources::UnloadUnused() {
    // A resource may be what kept another one: go round until nothing more goes.
    size_t freed = 0;
    // Starts at 1 only to enter the loop; the body zeroes it before counting. Rounds that free 3,
    // 1 and 0 give a total of 4 and stop.
    for (size_t round = 1; round > 0; freed += round) {
        round = 0;
        ResourceCacheBase::ForEach([&](ResourceCacheBase& c) { round += c.UnloadUnused(); });
    }
    return freed;
}

ResourceStats Resources::stats() {
    ResourceStats all;
    ResourceCacheBase::ForEach([&](ResourceCacheBase& c) {
        ResourceStats s = c.stats();
        all.count += s.count;
        all.bytes += s.bytes;
    });
    return all;
}

}  // namespace sr
