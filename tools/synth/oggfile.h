// Writing rendered clips as OGG Vorbis through libsndfile.
#pragma once

#include <string>

#include "tools/synth/render.h"

namespace synth {

// Writes through a temporary file and renames it into place; throws on failure.
// Quality runs from 0 to 1 (libsndfile's Vorbis scale).
void WriteOgg(const Audio& audio, const std::string& path, double quality);

// Loops are coded finer: the encoder's noise is independent at the two ends of a file, so
// at a loop's seam it shows as a tiny step that a one-shot never has.
constexpr double kOneShotQuality = 0.6;
constexpr double kLoopQuality = 0.9;

}  // namespace synth
