#pragma once
// The download cache behind WebRequest::LoadFromCacheOrDownload: one file per address in a
// cache folder, holding the address, the version and the body. File names are a hash of the
// address, never its text, so no address can reach outside the folder; the address stored
// inside guards against hash collisions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class WebCache {
public:
    // "" = "cache" beside the stored settings (or in the system's temporary folder).
    static void SetDirectory(std::string directory);
    static std::string directory();

    // The cache file for an address (whether or not it exists).
    static std::string PathFor(std::string_view url);
    // True and the body if `path` holds `url` at `version`, at most `maxBytes` long.
    static bool Read(const std::string& path, std::string_view url, uint32_t version, size_t maxBytes,
                     std::vector<uint8_t>& body);
    // Writes atomically (temporary file, rename); false and `error` on failure.
    static bool Write(const std::string& path, std::string_view url, uint32_t version,
                      const std::vector<uint8_t>& body, std::string& error);
    // Removes every cached copy; returns how many.
    static size_t Clear();
    static bool IsCached(std::string_view url, uint32_t version);
};

}  // namespace sr
