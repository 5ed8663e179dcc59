#pragma once
// Built-in resources by path. A path has no extension and uses '/' ("Prefabs/bus-0",
// "Audios/engine_start", "App"); the file found is the first of the known extensions under
// the resource root. Nothing outside the root can be reached ("..", absolute paths and
// backslashes are refused).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Templates are cached after their first parse.
    static std::shared_ptr<const Document> LoadTemplate(std::string_view path);
    static bool LoadText(std::string_view path, std::string& out);  // "Jsons/x" -> x.json or x.txt
    static void UnloadUnused();
};

}  // namespace sr
