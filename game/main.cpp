// Sunny Road: the game binary. Names the game to the engine, checks the command line and
// opens the first scene.
#include <cstdio>
#include <string>

#include "engine/app/Engine.h"
#include "engine/automation/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/paint/PaintingArchive.h"

#ifndef SR_VERSION
// Used only when the build doesn't define a version; it must be a string literal, because main()
// passes it to printf as text.
#define SR_VERSION "0"
#endif
#ifndef SR_APP_ID
#define SR_APP_ID "com.corvimal.sunnyroad"
#endif

// Goes from the command line through engine start to the first scene and the main loop. The exit
// code is 0 after help or version, 2 for a command line that can't be used, 1 when the engine
// fails to start, and otherwise whatever Run() returns.
int main(int argc, char** argv) {
    sr::EngineOptions options;
    options.identity.title = "Sunny Road";
    options.identity.appId = SR_APP_ID;
    options.identity.organisation = "Corvimal";
    options.identity.application = "SunnyRoad";
    options.identity.dataFolder = "sunnyroad";
    options.identity.iconPath = "icons/sunnyroad.png";
    options.identity.version = SR_VERSION;
    std::string message;
    switch (sr::ParseOptions(argc, argv, options, message)) {
        case sr::ParseResult::Help: std::fputs(sr::OptionsHelp(), stdout); return 0;
        case sr::ParseResult::Version: std::printf("Sunny Road %s\n", SR_VERSION); return 0;
        case sr::ParseResult::Usage:
            std::fprintf(stderr, "sunnyroad: %s\n\n%s", message.c_str(), sr::OptionsHelp());
            return 2;
        case sr::ParseResult::Error: std::fprintf(stderr, "sunnyroad: %s\n", message.c_str()); return 2;
        case sr::ParseResult::Run: break;
    }
    // CheckOptions() runs only if PresetBus() succeeded, so `message` comes from the step that
    // failed.
    if (!sr::autoplay::AutoPlayer::PresetBus(options, message) || !sr::CheckOptions(options, message)) {
        std::fprintf(stderr, "sunnyroad: %s\n", message.c_str());
        return 2;
    }
    sr::Log::Info("Assets from " + options.assetsDir);
    sr::Engine& engine = sr::Engine::Get();
    if (!engine.Init(options)) return 1;
    // Done before the first scene is requested, so no scene is loaded ahead of the recovery.
    sr::PaintingArchive::Recover(sr::PaintingArchive::Folder());
    const std::string first = options.scene.empty() ? std::string("splash") : options.scene;
    // The load finishes over several frames, so the loop below has to keep the engine running
    // until it is done or the player quits.
    auto load = sr::Scene::Get().LoadScene(first);
    // Without its first scene the game has nothing to show: it says so and ends, rather than
    // standing as a blank window.
    while (!engine.quitting() && !load->isDone()) engine.Frame();
    if (load->failed()) {
        sr::Log::Error("The game cannot start: its first scene \"" + first + "\" is missing or damaged");
        // Quit() doesn't leave main(): control still passes through Run() and Shutdown(), so the
        // engine is closed the same way as after a normal game.
        engine.Quit(1);
    }
    int code = engine.Run();
    engine.Shutdown();
    return code;
}
