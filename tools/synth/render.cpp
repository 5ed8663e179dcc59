#include <algorithm>
#include <cmath>

#include "tools/synth/biquad.h"
#include "tools/synth/render.h"

namespace synth {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSeamFade = 0.06;  // s of crossfade where a looping drone meets itself

// A loop is only seamless when every steady oscillator completes whole cycles in it.
double WholeCycles(double hz, double length) {
  if (hz <= 0) return hz;
  return std::max(1.0, std::round(hz * length)) / length;
}

bool IsDrone(const Voice& v, double length) {
  return v.at <= 1e-9 && v.at + v.dur >= length - 1e-6;
}

// Mixes a mono voice render into the clip; a looping clip wraps its tail onto its start.
void MixIn(const std::vector<float>& voice, size_t start, double pan, Audio& audio, bool loop) {
  const size_t frames = audio.Frames();
  double gl = 1, gr = 1;
  if (audio.channels == 2) {
    double ang = (pan + 1) * kPi / 4;
    gl = std::cos(ang) * std::sqrt(2.0);
    gr = std::sin(ang) * std::sqrt(2.0);
  }
  for (size_t i = 0; i < voice.size(); ++i) {
    size_t f = start + i;
    if (f >= frames) {
      if (!loop) break;
      f %= frames;
    }
    if (audio.channels == 1) {
      audio.samples[f] += voice[i];
    } else {
      audio.samples[2 * f] += static_cast<float>(voice[i] * gl);
      audio.samples[2 * f + 1] += static_cast<float>(voice[i] * gr);
    }
  }
}

void RenderDrone(Voice v, double length, Audio& audio) {
  v.freq = WholeCycles(v.freq, length);
  v.freqTo = 0;
  v.vib = WholeCycles(v.vib, length);
  v.trem = WholeCycles(v.trem, length);
  v.a = 0;
  v.d = 0;
  v.s = 1;
  v.r = 0;
  v.at = 0;
  v.dur = length + kSeamFade;
  std::vector<float> r;
  RenderVoice(v, r);
  const size_t n = audio.Frames();
  const size_t x = static_cast<size_t>(kSeamFade * kRate);
  // The first x frames blend the voice's own continuation past the end into its start.
  std::vector<float> looped(n);
  for (size_t i = 0; i < n; ++i) {
    float a = i < r.size() ? r[i] : 0.0f;
    if (i < x && n + i < r.size()) {
      double w = std::sin(kPi / 2 * double(i) / x);
      w *= w;
      a = static_cast<float>(a * w + r[n + i] * (1 - w));
    }
    looped[i] = a;
  }
  MixIn(looped, 0, v.pan, audio, true);
}

void ApplyEcho(const Echo& e, Audio& audio, bool loop) {
  if (e.time <= 0 || e.mix <= 0) return;
  const int ch = audio.channels;
  const size_t n = audio.Frames();
  for (int c = 0; c < ch; ++c) {
    // The right channel's echo lands a little later: a gentle width for the music.
    size_t d = static_cast<size_t>(e.time * kRate * (c == 1 ? 1.5 : 1.0));
    if (d == 0 || d >= n) continue;
    std::vector<double> y(n, 0.0);
    // A loop runs the delay round a few times so the echo tail wraps into the start.
    int passes = loop ? 4 : 1;
    std::vector<double> wet(n, 0.0);
    for (int p = 0; p < passes; ++p)
      for (size_t i = 0; i < n; ++i) {
        double back = 0;
        if (i >= d) back = y[i - d];
        else if (loop) back = y[n + i - d];
        double dry = audio.samples[i * ch + c];
        double yi = dry + e.feedback * back;
        wet[i] = back;
        y[i] = yi;
      }
    for (size_t i = 0; i < n; ++i) audio.samples[i * ch + c] += static_cast<float>(e.mix * wet[i]);
  }
}

// Round knee above 'knee' of the ceiling; memoryless, so loop seams stay joined.
float Soft(float x, float ceiling) {
  const float knee = 0.6f * ceiling;
  float a = std::abs(x);
  if (a <= knee) return x;
  float room = ceiling - knee;
  float y = knee + room * std::tanh((a - knee) / room);
  return x < 0 ? -y : y;
}

// A one-pole high-pass well below hearing takes out the offset lopsided waves (narrow pulses,
// clipped tops, echoes of them) leave. A loop is run round once first so the filter starts in
// its steady state and the seam stays joined.
void RemoveDc(Audio& audio, bool loop) {
  const double r = std::exp(-2 * kPi * kDcCutoff / kRate);
  const size_t n = audio.Frames();
  for (int c = 0; c < audio.channels; ++c) {
    double x1 = 0, y1 = 0;
    if (loop)
      for (size_t i = 0; i < n; ++i) {
        double x = audio.samples[i * audio.channels + c];
        y1 = x - x1 + r * y1;
        x1 = x;
      }
    for (size_t i = 0; i < n; ++i) {
      float& s = audio.samples[i * audio.channels + c];
      double x = s;
      y1 = x - x1 + r * y1;
      x1 = x;
      s = static_cast<float>(y1);
    }
    if (!loop) continue;
    // What a lap of the filter leaves of a slow drift is taken out exactly.
    double mean = 0;
    for (size_t i = 0; i < n; ++i) mean += audio.samples[i * audio.channels + c];
    mean /= double(n);
    for (size_t i = 0; i < n; ++i) audio.samples[i * audio.channels + c] -= static_cast<float>(mean);
  }
}

}  // namespace

float Peak(const Audio& audio) {
  float p = 0;
  for (float s : audio.samples) p = std::max(p, std::abs(s));
  return p;
}

double Loudness(const Audio& raw) {
  // Weighted as ears hear it (the broadcast loudness curve): rumble counts less, presence more.
  Audio audio = raw;
  for (int c = 0; c < audio.channels; ++c) {
    Biquad shelf, rumble;
    shelf.SetHighShelf(1682, 4.0, 0.7072);
    rumble.Set(FilterKind::HighPass, 38.1, 0.5003);
    for (size_t i = c; i < audio.samples.size(); i += audio.channels)
      audio.samples[i] = static_cast<float>(rumble.Run(shelf.Run(audio.samples[i])));
  }
  const size_t win = kRate / 20;
  const size_t n = audio.Frames();
  std::vector<double> powers;
  for (size_t s = 0; s < n; s += win) {
    size_t e = std::min(n, s + win);
    if (e - s < win / 4 && !powers.empty()) break;
    double sum = 0;
    for (size_t i = s * audio.channels; i < e * audio.channels; ++i) sum += double(audio.samples[i]) * audio.samples[i];
    powers.push_back(sum / double((e - s) * audio.channels));
  }
  double top = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
  if (top <= 0) return -200;
  double sum = 0;
  int count = 0;
  for (double p : powers)
    if (p >= top * 0.01) { sum += p; ++count; }
  return 10 * std::log10(sum / count);
}

Audio RenderClip(const Clip& clip) {
  Audio audio;
  audio.channels = clip.channels;
  double length = clip.length;
  if (length <= 0)
    for (const Voice& v : clip.voices) length = std::max(length, v.at + v.dur + v.r);
  const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::llround(length * kRate)));
  audio.samples.assign(frames * audio.channels, 0.0f);

  for (const Voice& v : clip.voices) {
    if (clip.loop && IsDrone(v, length)) {
      RenderDrone(v, length, audio);
      continue;
    }
    Voice at0 = v;
    at0.at = 0;
    std::vector<float> r;
    RenderVoice(at0, r);
    MixIn(r, static_cast<size_t>(std::llround(v.at * kRate)), v.pan, audio, clip.loop);
  }
  ApplyEcho(clip.echo, audio, clip.loop);

  if (!clip.loop && clip.length > 0) {
    // A one-shot cut short by its length fades over its last 10 ms instead of clicking.
    size_t fade = std::min<size_t>(frames, kRate / 100);
    for (size_t i = 0; i < fade; ++i)
      for (int c = 0; c < audio.channels; ++c)
        audio.samples[(frames - fade + i) * audio.channels + c] *= float(fade - i) / fade;
  }

  const double target = clip.level != 0 ? clip.level : clip.music ? kMusicLevel : kEffectLevel;
  for (int pass = 0; pass < 4; ++pass) {
    double loud = Loudness(audio);
    if (loud < -150) break;
    float gain = static_cast<float>(std::pow(10.0, (target - loud) / 20));
    for (float& s : audio.samples) s = Soft(s * gain, kCeiling);
  }
  RemoveDc(audio, clip.loop);
  if (!clip.loop) {
    // The filter's answer to the sound's end rings a little past it; land it on silence.
    size_t fade = std::min<size_t>(frames, kRate / 200);
    for (size_t i = 0; i < fade; ++i)
      for (int c = 0; c < audio.channels; ++c)
        audio.samples[(frames - fade + i) * audio.channels + c] *= float(fade - i) / fade;
  }
  float peak = Peak(audio);
  if (peak > kCeiling)
    for (float& s : audio.samples) s *= kCeiling / peak;
  return audio;
}

}  // namespace synth
