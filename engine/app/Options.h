#pragma once
// The command line of the game binary: the automation interface used by tests and
// developers. The game itself needs none of it.
#include <string>

#include "engine/app/Engine.h"

namespace sr {

enum class ParseResult { Run, Help, Error };

ParseResult ParseOptions(int argc, char** argv, EngineOptions& out, std::string& message);
const char* OptionsHelp();

}  // namespace sr
