#pragma once
// The command line of the game binary: the automation interface used by tests and
// developers. The game itself needs none of it.
#include <string>
#include <string_view>

#include "engine/app/EngineOptions.h"

namespace sr {

enum class ParseResult { Run, Help, Version, Error, Usage };  // Usage: an unknown option

ParseResult ParseOptions(int argc, char** argv, EngineOptions& out, std::string& message);
const char* OptionsHelp();

// An option the game adds to the command line; the engine only carries it to
// EngineOptions::gameOptions. Register before ParseOptions (a static initialiser will do).
struct GameOption {
    std::string name;     // "--autoplay"
    bool takesValue = false;
    std::string help;     // one line for --help, e.g. "N  pick bus N"
};
bool RegisterGameOption(GameOption option);
// The value given for a game option ("" for a flag), or null when it was not given.
const std::string* FindGameOption(const EngineOptions& options, std::string_view name);

// Checks what the options name before anything starts: the assets (and sets
// options.assetsDir to the folder found), the scene, the input script, each --watch and each
// --set.
// False with one line saying what is wrong.
bool CheckOptions(EngineOptions& options, std::string& message);

}  // namespace sr
