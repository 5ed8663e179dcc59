// Writing rendered clips as OGG Vorbis through libsndfile.
#pragma once

#include <string>

#include "tools/synth/render.h"

namespace synth {

// Writes through a temporary file and renames it into place; throws on failure.
void WriteOgg(const Audio& audio, const std::string& path);

}  // namespace synth
