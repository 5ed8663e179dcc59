#pragma once
// Where the built assets are. Looked for in this order: --assets (when given, the only
// choice), the SR_ASSETS environment variable, <binary>/../share/<dataFolder> as installed,
// and the build tree the binary was built in.
#include <string>
#include <vector>

#include "engine/app/EngineOptions.h"

namespace sr {

// True if `dir` holds built assets: scenes to start from, in scenes/ or streamed from streaming/.
bool IsAssetRoot(const std::string& dir);

// The first candidate that holds assets, or "" with `tried` listing every folder looked at.
std::string FirstAssetRoot(const std::vector<std::string>& candidates, std::string& tried);

// The candidates for these options, in the order above.
std::vector<std::string> AssetCandidates(const EngineOptions& options);

}  // namespace sr
