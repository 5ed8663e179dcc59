// Recipes: the text format sounds are written in, and what it parses into.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// One sounding layer: an oscillator with its envelope, modulation and filter.
// Effects list them directly; music builds them from instruments and notes.
struct Voice {
  Wave wave = Wave::Sine;
  double pw = 0.5;              // pulse width of the square
  double freq = 440.0;          // Hz; for noise, the sample-and-hold rate (0 = white)
  double freqTo = 0.0;          // glide target (0 = none)
  double glide = -1.0;          // glide time, s (negative = whole gate)
  bool glideLinear = false;
  double at = 0.0, dur = 0.2;   // start and gate length, s
  double a = 0.005, d = 0.05, s = 0.7, r = 0.05;
  double vol = 0.5, pan = 0.0;
  double vib = 0.0, vibDepth = 0.0;    // Hz, semitones
  double trem = 0.0, tremDepth = 0.0;  // Hz, 0..1
  double fmRatio = 0.0, fmIndex = 0.0, fmDecay = 0.0;
  FilterKind filter = FilterKind::None;
  double cut = 1000.0, cutTo = 0.0, q = 0.707;
  std::string vowel, vowelTo;   // formant filter: "a", "e", "i", "o", "u"
  double formant = 1.0;         // formant scale (higher = smaller, cuter creature)
  double drive = 0.0;
  int unison = 1;
  double detune = 0.0;          // cents between unison voices
  uint32_t seed = 1;
};

struct Echo {
  double time = 0.0, feedback = 0.0, mix = 0.0;
};

struct Clip {
  std::string name;
  std::string file;  // recipe file and line, for messages
  int line = 0;
  bool loop = false;
  bool music = false;
  int channels = 1;
  double length = 0.0;     // s; 0 = until the last layer has faded
  double level = 0.0;      // target loudness, dBFS (0 = family default)
  Echo echo;
  std::vector<Voice> voices;
};

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses a whole recipe file; errors name the file and line.
std::vector<Clip> ParseRecipe(const std::string& text, const std::string& fileName);
std::vector<Clip> LoadRecipe(const std::string& path);

// "Area Paint/pencil" -> "Area Paint/pencil.ogg"; plain names go under "Audios/".
std::string ResourcePath(const std::string& clipName);
bool IsSafeClipName(const std::string& clipName);

}  // namespace synth
