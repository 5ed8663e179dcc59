#pragma once
// Built-in resources by path. A path has no extension and uses '/' ("Prefabs/bus-0",
// "Audios/engine_start", "App"); the file found is the first of the known extensions under
// the resource root. Nothing outside the root can be reached ("..", absolute paths and
// backslashes are refused).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ResourceCache.h"

namespace sr {

class Document;

class Resources {
public:
    // Built assets: <root>/resources, <root>/scenes, <root>/streaming, <root>/fonts.
    static void SetAssetRoot(std::string dir);
    static const std::string& assetRoot();
    static std::string resourceDir();
    static std::string sceneDir();
    static std::string streamingDir();
    static std::string fontPath();

    static bool IsSafePath(std::string_view path);
    // The file for a resource path with one of these extensions (e.g. {".json"}), or "".
    static std::string Locate(std::string_view path, const std::vector<std::string_view>& extensions);
    static bool Exists(std::string_view path, const std::vector<std::string_view>& extensions);
    // A file's length in bytes (0 if it cannot be read): what a resource parsed from it counts.
    static size_t FileSize(const std::string& file);
    // Templates are cached after their first parse. Without one, `problem` (when given) says
    // why: missing, unreadable, or not JSON and where.
    static std::shared_ptr<const Document> LoadTemplate(std::string_view path, std::string* problem = nullptr);
    static bool LoadText(std::string_view path, std::string& out);  // "Jsons/x" -> x.json or x.txt
    // The one unload of every resource cache (ResourceCache.h): what nothing holds is freed.
    // Run at each scene change; returns how many resources went.
    static size_t UnloadUnused();
    // What all caches hold now.
    static ResourceStats stats();
};

}  // namespace sr
