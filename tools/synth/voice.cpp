/*
 * Renders one voice into mono samples, frame by frame. Pitch is settled first from glide and
 * vibrato, then the oscillators or noise make the raw signal, which passes through vowel formants,
 * filter, drive and tremolo before envelope and volume. Phases, filters and noise carry state from
 * frame to frame, so frames must run in order from the first. Randomness comes from the voice's
 * seed alone, and pan is left to the mixing step.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/synth/biquad.h"
#include "tools/synth/render.h"

namespace synth {
namespace {

constexpr double kTau = 6.283185307179586;

struct Formants { double f1, f2, f3; };
// An empty vowel counts as 'a', so the lookups in RenderVoice need no special case.
Formants VowelFormants(const std::string& v) {
  switch (v.empty() ? 'a' : v[0]) {
    case 'e': return {530, 1840, 2480};
    case 'i': return {310, 2200, 2960};
    case 'o': return {570, 840, 2410};
    case 'u': return {370, 950, 2300};
    default: return {800, 1200, 2800};
  }
}

struct Noise {
  uint32_t state;
  // A zero state would stay zero forever under these shifts, so a zero seed is replaced.
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  double Next() {
    state ^= state << 13; state ^= state >> 17; state ^= state << 5;
    return (state / 4294967295.0) * 2.0 - 1.0;
  }
};

// PolyBLEP softens the steps of square and saw waves, keeping high notes free of aliasing.
double Blep(double t, double dt) {
  // t is the phase since the jump and dt the phase per sample. Right at the jump this returns -1,
  // which lifts a saw from -1 to 0, the middle of its step.
  if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
  if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
  return 0.0;
}

// Attack, decay to sustain while the gate is open, then release from wherever it closed.
double GateOpen(const Voice& v, double t) {
  // With a or d at 0 the matching test cannot hold, so neither division sees a zero.
  if (t < v.a) return t / v.a;
  if (t < v.a + v.d) { double u = 1 - (t - v.a) / v.d; return v.s + (1 - v.s) * u * u; }
  return v.s;
}

double Envelope(const Voice& v, double t) {
  if (t < v.dur) return GateOpen(v, t);
  // The release starts from the level at gate close, even in mid-attack: a=0.005 with dur=0.002
  // releases from 0.4.
  double u = v.r > 0 ? 1 - (t - v.dur) / v.r : 0;
  return u > 0 ? GateOpen(v, v.dur) * u * u : 0;
}

}  // namespace

void RenderVoice(const Voice& v, std::vector<float>& out) {
  const size_t start = static_cast<size_t>(std::llround(v.at * kRate));
  // The extra frame lies at or past the end of the release, where the envelope is zero.
  const size_t frames = static_cast<size_t>(std::ceil((v.dur + v.r) * kRate)) + 1;
  if (out.size() < start + frames) out.resize(start + frames, 0.0f);

  const double glideTime = v.glide >= 0 ? v.glide : v.dur;
  const bool sweep = v.cutTo > 0;
  const bool voiced = !v.vowel.empty();
  Formants fa = VowelFormants(v.vowel), fb = VowelFormants(v.vowelTo.empty() ? v.vowel : v.vowelTo);
  Biquad filter;
  std::array<Biquad, 3> formant;
  filter.Set(v.filter, v.cut, v.q);

  Noise noise(v.seed);
  std::vector<double> phase(v.unison, 0.0);
  // Unison copies start at scattered phases so they do not peak together; a single oscillator
  // starts at 0.
  for (int u = 0; u < v.unison; ++u) phase[u] = v.unison > 1 ? Noise(v.seed + 17u * u).Next() * 0.5 + 0.5 : 0.0;
  double fmPhase = 0, vibPhase = 0, tremPhase = 0;
  double held = 0, next = noise.Next(), shPhase = 0;
  double soften = 0;
  const double softCoef = 1.0 - std::exp(-kTau * 4000.0 * v.formant / kRate);

  for (size_t i = 0; i < frames; ++i) {
    double t = double(i) / kRate;
    double g = glideTime > 0 ? std::min(t / glideTime, 1.0) : 1.0;
    double hz = v.freq;
    // Halfway from 440 to 880 Hz, the linear curve gives 660 and the exponential one about 622,
    // which is half the musical interval.
    if (v.freqTo > 0)
      hz = v.glideLinear ? v.freq + (v.freqTo - v.freq) * g : v.freq * std::pow(v.freqTo / v.freq, g);
    if (v.vib > 0) {
      hz *= std::pow(2.0, v.vibDepth * std::sin(kTau * vibPhase) / 12.0);
      vibPhase += v.vib / kRate;
    }
    double fm = 0;
    if (v.fmRatio > 0) {
      double index = v.fmIndex * (v.fmDecay > 0 ? std::exp(-t / v.fmDecay) : 1.0);
      fm = index * std::sin(kTau * fmPhase);
      fmPhase += hz * v.fmRatio / kRate;
      fmPhase -= std::floor(fmPhase);
    }

    double x = 0;
    if (v.wave == Wave::Noise) {
      if (hz <= 0 || hz >= kRate) {
        x = noise.Next();
      } else {
        // Smooth sample-and-hold noise: a rumble whose grain follows the frequency.
        shPhase += hz / kRate;
        if (shPhase >= 1) { shPhase -= std::floor(shPhase); held = next; next = noise.Next(); }
        x = held + (next - held) * shPhase;
      }
    } else {
      for (int u = 0; u < v.unison; ++u) {
        // Spreads the copies evenly around the pitch: detune=20 with three voices gives -10, 0 and
        // +10 cents. A single voice skips the division by zero.
        double cents = v.unison > 1 ? v.detune * (double(u) / (v.unison - 1) - 0.5) : 0.0;
        double f = hz * std::pow(2.0, cents / 1200.0);
        double dt = f / kRate;
        // fm is in radians and is turned into cycles. It shifts the phase read here but not the
        // stored one, so it does not build up.
        double p = phase[u] + fm / kTau;
        p -= std::floor(p);
        double y = 0;
        switch (v.wave) {
          case Wave::Sine: y = std::sin(kTau * p); break;
          case Wave::Triangle: y = 4.0 * std::abs(p - 0.5) - 1.0; break;
          case Wave::Saw: y = 2.0 * p - 1.0 - Blep(p, dt); break;
          case Wave::Square: {
            y = p < v.pw ? 1.0 : -1.0;
            y += Blep(p, dt);
            double q = p - v.pw; q -= std::floor(q);
            y -= Blep(q, dt);
            break;
          }
          case Wave::Noise: break;
        }
        x += y;
        phase[u] += dt;
        phase[u] -= std::floor(phase[u]);
      }
      x /= std::sqrt(double(v.unison));
    }

    if (voiced) {
      double m = std::min(t / std::max(v.dur, 1e-3), 1.0);
      // Coefficients are refreshed every 32 frames to save work. Frame 0 is included, so the
      // formants are set before their first use.
      if ((i & 31) == 0) {
        formant[0].Set(FilterKind::BandPass, (fa.f1 + (fb.f1 - fa.f1) * m) * v.formant, 6);
        formant[1].Set(FilterKind::BandPass, (fa.f2 + (fb.f2 - fa.f2) * m) * v.formant, 8);
        formant[2].Set(FilterKind::BandPass, (fa.f3 + (fb.f3 - fa.f3) * m) * v.formant, 10);
      }
      x = 2.0 * formant[0].Run(x) + 1.2 * formant[1].Run(x) + 0.5 * formant[2].Run(x);
      // Soften the buzz above the formants: a round voice, not a kazoo.
      x = soften += softCoef * (x - soften);
    }
    if (v.filter != FilterKind::None) {
      if (sweep && (i & 31) == 0) {
        double m = std::min(t / std::max(v.dur, 1e-3), 1.0);
        filter.Set(v.filter, v.cut * std::pow(v.cutTo / v.cut, m), v.q);
      }
      x = filter.Run(x);
    }
    // Dividing by tanh(1 + drive) keeps an input of 1 at 1 for any drive.
    if (v.drive > 0) x = std::tanh(x * (1 + v.drive)) / std::tanh(1 + v.drive);
    if (v.trem > 0) {
      x *= 1.0 - v.tremDepth * (0.5 - 0.5 * std::cos(kTau * tremPhase));
      tremPhase += v.trem / kRate;
    }
    out[start + i] += static_cast<float>(x * Envelope(v, t) * v.vol);
  }
}

}  // namespace synth
