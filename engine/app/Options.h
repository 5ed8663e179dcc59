#pragma once
// The command line of the game binary: the automation interface used by tests and
// developers. The game itself needs none of it.
#include <string>

#include "engine/app/Engine.h"

namespace sr {

enum class ParseResult { Run, Help, Version, Error, Usage };  // Usage: an unknown option

ParseResult ParseOptions(int argc, char** argv, EngineOptions& out, std::string& message);
const char* OptionsHelp();

// Checks what the options name before anything starts: the assets (and sets
// options.assetsDir to the folder found), the scene, the input script and each --set.
// False with one line saying what is wrong.
bool CheckOptions(EngineOptions& options, std::string& message);

}  // namespace sr
