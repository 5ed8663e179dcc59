/*
 * Decodes sound files to interleaved float samples and measures them: peak, offset, loudness, tail
 * level and how well a clip loops. Decode comes first, and the measurements only read its result,
 * stepping by the channel count to stay on one channel. Levels are in decibels relative to full
 * scale, with tiny floors or a fixed -300 standing in for the logarithm of silence. Two helpers
 * find the clips by name and by list.
 */
#include "clip_measure.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "BuiltAssets.h"

namespace audio_test {

// Reads up to 4096 frames at a time. The library counts frames while the buffer holds samples,
// hence the factor of channels when appending. On failure ok stays false and error holds the
// reason.
Decoded Decode(const std::string& path) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    d.error = sf_strerror(nullptr);
    return d;
  }
  d.rate = info.samplerate;
  d.channels = info.channels;
  std::vector<float> buf(4096 * static_cast<size_t>(info.channels));
  for (sf_count_t n; (n = sf_readf_float(f, buf.data(), 4096)) > 0;)
    d.samples.insert(d.samples.end(), buf.begin(), buf.begin() + n * info.channels);
  d.ok = sf_error(f) == SF_ERR_NO_ERROR && !d.samples.empty();
  if (!d.ok) d.error = "no samples decoded";
  sf_close(f);
  return d;
}

double PeakDbfs(const Decoded& d) {
  float p = 0;
  for (float s : d.samples) p = std::max(p, std::abs(s));
  // Full scale gives 0 and a peak of 0.5 about -6.
  return p > 0 ? 20 * std::log10(p) : -300;
}

// Takes the mean of each channel apart, since opposite offsets in two channels would cancel out,
// and returns the largest one with its sign.
double MeanOffset(const Decoded& d) {
  double worst = 0;
  for (int c = 0; c < d.channels; ++c) {
    double sum = 0;
    for (size_t i = c; i < d.samples.size(); i += d.channels) sum += d.samples[i];
    const double mean = d.Frames() ? sum / double(d.Frames()) : 0;
    if (std::abs(mean) > std::abs(worst)) worst = mean;
  }
  return worst;
}

namespace {

// Loudness-meter weighting (ITU-R BS.1770 style), designed for the file's own rate:
// a +4 dB shelf above 1.7 kHz, then a gentle high pass at 38 Hz.
std::vector<float> Weighted(const Decoded& d) {
  // A second-order filter whose state lives in z1 and z2. The coefficients are already divided by
  // a0, so a[0] is never read.
  struct Stage {
    double b[3], a[3];
    double z1 = 0, z2 = 0;
    double Run(double x) {
      double y = b[0] * x + z1;
      z1 = b[1] * x - a[1] * y + z2;
      z2 = b[2] * x - a[2] * y;
      return y;
    }
  };
  const double tau = 6.283185307179586;
  auto shelf = [&] {
    // A is the square root of the shelf's gain; the high end is raised by A squared, which is 4
    // dB.
    double A = std::pow(10.0, 4.0 / 40), w = tau * 1682 / d.rate, c = std::cos(w);
    double r = 2 * std::sqrt(A) * std::sin(w) / (2 * 0.7072), a0 = (A + 1) - (A - 1) * c + r;
    return Stage{{A * ((A + 1) + (A - 1) * c + r) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
                  A * ((A + 1) + (A - 1) * c - r) / a0},
                 {1, 2 * ((A - 1) - (A + 1) * c) / a0, ((A + 1) - (A - 1) * c - r) / a0}};
  };
  auto highPass = [&] {
    double w = tau * 38.1 / d.rate, c = std::cos(w), al = std::sin(w) / (2 * 0.5003), a0 = 1 + al;
    return Stage{{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0}, {1, -2 * c / a0, (1 - al) / a0}};
  };
  std::vector<float> out(d.samples.size());
  for (int ch = 0; ch < d.channels; ++ch) {
    // Fresh stages for each channel, so the filter state of one never leaks into the next.
    Stage s1 = shelf(), s2 = highPass();
    for (size_t i = ch; i < d.samples.size(); i += d.channels)
      out[i] = static_cast<float>(s2.Run(s1.Run(d.samples[i])));
  }
  return out;
}

}  // namespace

// Averages the weighted power of short overlapping windows but leaves out those more than 20 dB
// below the loudest, so pauses do not make a clip seem quieter.
double LoudnessDb(const Decoded& d) {
  const std::vector<float> k = Weighted(d);
  const size_t frames = d.Frames();
  // At 48000 Hz a window is 4800 frames and the hop 2400. The hop is at least 1, or the loop below
  // would never advance.
  const size_t win = std::min<size_t>(frames, d.rate / 10), hop = std::max<size_t>(1, win / 2);
  std::vector<double> power;
  for (size_t s = 0; s + win <= frames; s += hop) {
    double sum = 0;
    for (size_t i = s * d.channels; i < (s + win) * d.channels; ++i) sum += double(k[i]) * k[i];
    power.push_back(sum / double(win * d.channels));
  }
  if (power.empty()) return -300;
  double top = *std::max_element(power.begin(), power.end());
  double sum = 0;
  int n = 0;
  for (double p : power)
    if (p >= top / 100) { sum += p; ++n; }
  return sum > 0 ? 10 * std::log10(sum / n) : -300;
}

// Treats the clip as a loop and compares the bend of the waveform at the wrap with the sharpest
// bend nearby. A value around 1 or less means the seam does not stand out; a click gives a much
// larger one.
double SeamSharpness(const Decoded& d) {
  const long n = static_cast<long>(d.Frames());
  const long reach = std::min<long>(n / 4, 2048);
  double worst = 0;
  for (int c = 0; c < d.channels; ++c) {
    // Wraps the index both ways; n is added because % keeps the minus sign. With n = 1000, frame
    // -1 becomes 999.
    auto at = [&](long i) { return double(d.samples[((i % n + n) % n) * d.channels + c]); };
    auto second = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
    double seam = std::max(second(0), second(n - 1));  // the two points that straddle the wrap
    double around = 0, power = 0;
    // Starts at 2 so that no bend measured here reaches across the wrap, which would hide the very
    // click being looked for.
    for (long k = 2; k < reach; ++k) {
      around = std::max({around, second(k), second(n - 1 - k)});
      power += at(k) * at(k) + at(n - 1 - k) * at(n - 1 - k);
    }
    // The encoder's own noise (a few percent of the level) is no click, even in a smooth drone.
    around = std::max({around, 0.05 * std::sqrt(power / (2.0 * reach)), 1e-4});
    worst = std::max(worst, seam / around);
  }
  return worst;
}

// Compares the last tenth of a second with the first, using at most a quarter of the clip for
// each. The lambda returns mean power without a root, hence 10 and not 20 before the logarithm.
double SeamLevelStepDb(const Decoded& d) {
  const size_t n = d.Frames(), w = std::min<size_t>(n / 4, d.rate / 10);
  auto rms = [&](size_t from) {
    double s = 1e-12;
    for (size_t i = from * d.channels; i < (from + w) * d.channels; ++i) s += double(d.samples[i]) * d.samples[i];
    return s / double(w * d.channels);
  };
  return std::abs(10 * std::log10(rms(n - w) / rms(0)));
}

// Level of the last quarter second, or of the whole clip if it is shorter, without loudness
// weighting.
double TailLevelDb(const Decoded& d) {
  const size_t n = d.Frames(), w = std::min<size_t>(n, d.rate / 4);
  double s = 1e-30;
  for (size_t i = (n - w) * d.channels; i < n * d.channels; ++i) s += double(d.samples[i]) * d.samples[i];
  return 10 * std::log10(s / double(w * d.channels));
}

// A bare name is looked up under Audios, so "horn" becomes Audios/horn.ogg; a name with a slash
// already carries its folder.
std::string ClipPath(const std::string& clipName) {
  std::string dir = clipName.find('/') == std::string::npos ? "Audios/" : "";
  return sr::test::BuiltAssets().string() + "/resources/" + dir + clipName + ".ogg";
}

// Keeps order and repeats, and takes every non-empty line as a name. An unreadable list gives an
// empty result.
std::vector<std::string> ListedClips() {
  std::ifstream in(std::string(SR_SOURCE_DIR) + "/content/audio/CLIPS.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

}  // namespace audio_test
