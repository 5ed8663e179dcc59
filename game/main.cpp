// Sunny Road: the game binary. Starts the engine and opens the first scene.
#include <cstdio>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

// Exits with 0 for help, 2 for a bad command line, 1 when the engine fails to start, and otherwise
// with what Run returns. The engine is not touched until the options have parsed.
int main(int argc, char** argv) {
    sr::EngineOptions options;
    std::string message;
    switch (sr::ParseOptions(argc, argv, options, message)) {
        case sr::ParseResult::Help: std::fputs(sr::OptionsHelp(), stdout); return 0;
        case sr::ParseResult::Error: std::fprintf(stderr, "sunnyroad: %s\n", message.c_str()); return 2;
        case sr::ParseResult::Run: break;
    }
    sr::Engine& engine = sr::Engine::Get();
    if (!engine.Init(options)) return 1;
    // Without a scene option the game opens at the splash; a named scene skips the intro.
    sr::Scene::Get().LoadScene(options.scene.empty() ? std::string("splash") : options.scene);
    int code = engine.Run();
    engine.Shutdown();
    return code;
}
