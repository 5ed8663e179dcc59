/*
 * Lists the folders that may hold the built assets, in order of preference, and picks the first
 * with a scenes or streaming folder, noting the rejected ones for a message.
 */
#include "engine/automation/AssetSearch.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace sr {

namespace fs = std::filesystem;

bool IsAssetRoot(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    fs::path p(dir);
    // With an error code, a missing or unreadable folder counts as false instead of throwing.
    return fs::is_directory(p / "scenes", ec) || fs::is_directory(p / "streaming", ec);
}

std::string FirstAssetRoot(const std::vector<std::string>& candidates, std::string& tried) {
    tried.clear();
    for (const std::string& c : candidates) {
        if (c.empty()) continue;
        if (IsAssetRoot(c)) return c;
        if (!tried.empty()) tried += ", ";
        tried += c;
    }
    return {};
}

std::vector<std::string> AssetCandidates(const EngineOptions& options) {
    if (!options.assetsDir.empty()) return {options.assetsDir};
    std::vector<std::string> out;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("SR_ASSETS"); env && *env) out.emplace_back(env);
    if (!options.identity.dataFolder.empty()) {
        if (char* base = SDL_GetBasePath()) {
            fs::path installed = fs::path(base) / ".." / "share" / options.identity.dataFolder;
            SDL_free(base);
            // Normalising removes the "..": /opt/game/bin/../share/data becomes
            // /opt/game/share/data.
            out.push_back(installed.lexically_normal().string());
        }
    }
#ifdef SR_DEFAULT_ASSETS
    out.emplace_back(SR_DEFAULT_ASSETS);
#endif
    return out;
}

}  // namespace sr
