#pragma once
// What the engine was started with: the game's identity and the automation options. Systems
// that only read them include this, not the engine loop.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sr {

// Who the running game is. The game's main fills it in; the engine uses it for the window,
// the preference folder and the folder its assets are installed in.
struct AppIdentity {
    std::string title = "Game";       // window title
    std::string appId;                // reverse-DNS id: the window's class, as in its desktop entry
    std::string organisation, application;  // preference folder <organisation>/<application>
    std::string dataFolder;           // installed assets: <binary>/../share/<dataFolder>
    std::string iconPath;             // window icon, a PNG relative to the asset root
    std::string version;
};

struct EngineOptions {
    AppIdentity identity;
    bool headless = false;
    bool fullscreen = false;
    int width = 1024, height = 768;
    bool sizeGiven = false, fullscreenGiven = false;  // on the command line: not the remembered ones
    uint64_t seed = 0;
    bool seeded = false;
    double step = 0;        // > 0: fixed virtual step per frame, frames as fast as possible
    double quitAfter = 0;   // > 0: quit once the unscaled clock passes this
    std::string inputFile, traceFile;
    std::vector<std::pair<double, std::string>> screenshots;  // (time, png path)
    std::string lang;
    std::string prefsDir;
    std::vector<std::pair<std::string, std::string>> sets;    // ("App._AssetType", "Bundle")
    std::string scene;
    std::vector<std::string> watches;                          // "Bus._BusState"
    double watchEvery = 0;
    std::string assetsDir;
    bool console = false;
    bool frameStats = false;  // "frame_stats" trace lines; windowed, the frame rate at quit
    std::vector<std::pair<std::string, std::string>> gameOptions;  // (name, value or "") as given
};

// The running engine's options (defaults before Init).
const EngineOptions& RunOptions();

}  // namespace sr
