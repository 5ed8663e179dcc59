// Decoding built clips and the measurements the audio tests judge them by.
#pragma once

#include <string>
#include <vector>

namespace audio_test {

struct Decoded {
  bool ok = false;
  std::string error;
  int rate = 0, channels = 0;
  std::vector<float> samples;  // interleaved
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

Decoded Decode(const std::string& path);

double PeakDbfs(const Decoded& d);
// Gated, loudness-weighted level: mean power of 100 ms half-overlapping windows within 20 dB
// of the loudest, after the broadcast loudness curve.
double LoudnessDb(const Decoded& d);
// How much the wrap from the last frame to the first stands out, per channel, worst channel:
// the second difference across the seam divided by the largest one found near it. Above about
// 1 the seam is sharper than anything around it, which is an audible click.
double SeamSharpness(const Decoded& d);
// Level change across the seam: RMS of the last 100 ms against the first 100 ms, in dB.
double SeamLevelStepDb(const Decoded& d);
// The mean sample value of the channel furthest from zero, signed: a DC offset.
double MeanOffset(const Decoded& d);
// RMS of the last 250 ms, dBFS.
double TailLevelDb(const Decoded& d);

// "Area Paint/pencil" -> resources/Area Paint/pencil.ogg; other clips under resources/Audios/.
std::string ClipPath(const std::string& clipName);
std::vector<std::string> ListedClips();  // content/audio/CLIPS.txt

}  // namespace audio_test
