// Turning a parsed clip into samples: voices, loop folding, echo, loudness and limiting.
#pragma once

#include <vector>

#include "tools/synth/recipe.h"

namespace synth {

constexpr int kRate = 44100;

// Interleaved samples at kRate with clip.channels channels.
struct Audio {
  int channels = 1;
  std::vector<float> samples;
  size_t Frames() const { return samples.size() / channels; }
};

// Adds one voice into a mono buffer starting at its own 'at' time (buffer grows as needed).
void RenderVoice(const Voice& v, std::vector<float>& out);

// Renders the whole clip: a looping clip is exactly round(length * kRate) frames long and
// whatever rings past its end is folded onto its start, so the seam joins.
Audio RenderClip(const Clip& clip);

// Gated loudness in dB, weighted like broadcast loudness meters: mean power of the 50 ms
// windows within 20 dB of the loudest one.
double Loudness(const Audio& audio);
float Peak(const Audio& audio);

constexpr double kEffectLevel = -18.0;
constexpr double kMusicLevel = -22.0;
constexpr double kDcCutoff = 15.0;  // Hz, the DC filter's corner
constexpr float kCeiling = 0.76f;  // about -2.4 dBFS, leaving room for the encoder's overshoot

}  // namespace synth
