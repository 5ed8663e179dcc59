#pragma once
// Packs files into an asset bundle (a zip archive the engine's AssetBundle reads). The output
// is the same for the same input: entries sorted by name, fixed times, so rebuilding the
// content changes no bundle that did not change.
#include <cstdint>
#include <string>
#include <vector>

namespace sr::tools {

struct BundleEntry {
    std::string name;          // entry path inside the bundle ("bus-1.json")
    std::string sourcePath;    // read from this file when `bytes` is empty and this is set
    std::vector<uint8_t> bytes;
};

// Writes `outPath` (atomically: libzip writes a temporary file and renames it). Entry names
// must be safe asset names and unique. False and `error` on failure; no file is left then.
bool PackBundle(const std::string& outPath, std::vector<BundleEntry> entries, std::string& error);

}  // namespace sr::tools
