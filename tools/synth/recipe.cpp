/*
 * Parses recipe text line by line into clips, switching between two states: between blocks, or
 * inside one open clip or music block. A layer line becomes voices directly, while a tune stores
 * its instruments as layers and its note lines place copies of them; both routes end in Expand,
 * which appends voices to the open clip. A line uses what was read before it, so tempo, bars,
 * meter and instruments come ahead of the notes that depend on them. Bad input throws a
 * RecipeError, so a caller gets the complete list or none.
 */
#include "tools/synth/recipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace synth {
namespace {

// Holds the file name by reference, so the string must outlive the cursor. ParseRecipe advances
// line, and the helpers report errors through it.
struct Cursor {
  const std::string& file;
  int line;
  // Marked noreturn because functions such as Number end in this call without returning a value.
  [[noreturn]] void Fail(const std::string& what) const {
    throw RecipeError(file + ":" + std::to_string(line) + ": " + what);
  }
};

// The carriage return is stripped too, since LoadRecipe reads in binary mode and CRLF endings
// arrive intact. A blank string gives an empty one.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double Number(const Cursor& at, const std::string& text) {
  // Fractions read naturally for note steps: "1/2", "1/4".
  size_t slash = text.find('/');
  // The consumed length must match the whole piece, so "3x" fails although stod would accept the
  // 3. Errors thrown by stod itself land in the same handler and leave as a RecipeError.
  try {
    size_t used = 0;
    if (slash != std::string::npos) {
      double n = std::stod(text.substr(0, slash), &used);
      if (used != slash) throw std::invalid_argument(text);
      std::string den = text.substr(slash + 1);
      double d = std::stod(den, &used);
      if (used != den.size() || d == 0) throw std::invalid_argument(text);
      return n / d;
    }
    double v = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
    return v;
  } catch (const std::exception&) {
    at.Fail("'" + text + "' is not a number");
  }
}

// Note names: C4 is middle C, A4 = 440 Hz; sharps '#', flats 'b'.
bool NoteMidi(const std::string& t, int& midi) {
  // Semitones above C, indexed by letter from 'A', which is why the row starts at 9.
  static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (t.size() < 2 || t[0] < 'A' || t[0] > 'G') return false;
  int pc = kPitch[t[0] - 'A'];
  size_t i = 1;
  // An accidental may push pc outside 0 to 11, and the sum below still lands on the right key: Cb4
  // gives 12 * 5 - 1 = 59, the same as B3.
  if (t[i] == '#') { ++pc; ++i; } else if (t[i] == 'b') { --pc; ++i; }
  if (i >= t.size()) return false;
  int oct = 0;
  bool neg = false;
  if (t[i] == '-') { neg = true; ++i; }
  if (i >= t.size()) return false;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    oct = oct * 10 + (t[i] - '0');
  }
  // Key 0 is C in octave -1, hence the + 1: Bb3 is 12 * 4 + 10 = 58. midi is written even when the
  // range test then returns false.
  midi = 12 * ((neg ? -oct : oct) + 1) + pc;
  return midi >= 0 && midi <= 127;  // the audible keyboard; "A55" is a typo, not a note
}

double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Notes are tried first, so A4 and 440 give the same pitch. A misspelt note such as H4 falls
// through to Number and is reported as not a number.
double Frequency(const Cursor& at, const std::string& t) {
  int midi = 0;
  if (NoteMidi(t, midi)) return MidiHz(midi);
  return Number(at, t);
}

// Chord symbols: root, optional '#'/'b', then "m", "dim", "sus2", "sus4", and "7", "maj7", "6", "add9".
bool ChordTones(const std::string& sym, int octave, std::vector<int>& tones) {
  static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};
  if (sym.empty() || sym[0] < 'A' || sym[0] > 'G') return false;
  int root = kPitch[sym[0] - 'A'];
  size_t i = 1;
  if (i < sym.size() && sym[i] == '#') { ++root; ++i; } else if (i < sym.size() && sym[i] == 'b') { --root; ++i; }
  std::string rest = sym.substr(i);
  std::vector<int> iv = {0, 4, 7};
  // Removes p from the front of rest if it is there. The two chains below use it to consume the
  // symbol in order: first the triad, then at most one added tone.
  auto eat = [&](const std::string& p) {
    if (rest.rfind(p, 0) == 0) { rest = rest.substr(p.size()); return true; }
    return false;
  };
  // The "maj" test on the minor branch keeps Fmaj7 from being read as F minor followed by "aj7".
  if (eat("dim")) iv = {0, 3, 6};
  else if (eat("sus2")) iv = {0, 2, 7};
  else if (eat("sus4")) iv = {0, 5, 7};
  else if (rest.rfind("maj", 0) != 0 && eat("m")) iv = {0, 3, 7};
  if (eat("maj7")) iv.push_back(11);
  else if (eat("7")) iv.push_back(10);
  else if (eat("6")) iv.push_back(9);
  else if (eat("add9")) iv.push_back(14);
  // Leftover text means the symbol was not fully understood. tones is still untouched at this
  // point.
  if (!rest.empty()) return false;
  tones.clear();
  // Uses the same numbering as NoteMidi: G7 at octave 4 has root 60 + 7 and gives 67, 71, 74, 77.
  for (int v : iv) tones.push_back(12 * (octave + 1) + root + v);
  return true;
}

Wave ParseWave(const Cursor& at, const std::string& v) {
  static const std::map<std::string, Wave> k = {{"sine", Wave::Sine}, {"square", Wave::Square},
      {"saw", Wave::Saw}, {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
  auto it = k.find(v);
  if (it == k.end()) at.Fail("unknown wave '" + v + "' (sine, square, saw, triangle, noise)");
  return it->second;
}

FilterKind ParseFilter(const Cursor& at, const std::string& v) {
  static const std::map<std::string, FilterKind> k = {{"none", FilterKind::None},
      {"lp", FilterKind::LowPass}, {"hp", FilterKind::HighPass}, {"bp", FilterKind::BandPass}};
  auto it = k.find(v);
  if (it == k.end()) at.Fail("unknown filter '" + v + "' (lp, hp, bp)");
  return it->second;
}

std::string ParseVowel(const Cursor& at, const std::string& v) {
  // The length test comes first because find would also accept an empty string or a run such as
  // "ei".
  if (v.size() != 1 || std::string("aeiou").find(v) == std::string::npos)
    at.Fail("unknown vowel '" + v + "' (a, e, i, o, u)");
  return v;
}

// A layer's settings plus its repetition: "repeat=4 every=0.1 step=2" makes four copies,
// each 0.1 s later and two semitones higher.
struct Layer {
  Voice voice;
  int repeat = 1;
  // jitter is the largest random pitch offset in semitones. fade multiplies the volume once more
  // for each further copy, so 1 keeps them equally loud.
  double every = 0.1, step = 0.0, jitter = 0.0, fade = 1.0;
};

// Stores one setting without checking its range; CheckLayer does that once all are in, as some
// limits combine several keys. A repeated key overwrites the earlier value.
void ApplySetting(const Cursor& at, Layer& l, const std::string& key, const std::string& val) {
  Voice& v = l.voice;
  // Called just in the branches that want a number, so wave=saw is never parsed as one.
  auto num = [&] { return Number(at, val); };
  if (key == "wave") v.wave = ParseWave(at, val);
  else if (key == "pw") v.pw = num();
  else if (key == "freq" || key == "note") v.freq = Frequency(at, val);
  else if (key == "to") v.freqTo = Frequency(at, val);
  else if (key == "glide") v.glide = num();
  else if (key == "curve") {
    if (val != "lin" && val != "exp") at.Fail("curve is 'lin' or 'exp'");
    v.glideLinear = val == "lin";
  }
  else if (key == "at") v.at = num();
  else if (key == "dur") v.dur = num();
  else if (key == "a") v.a = num();
  else if (key == "d") v.d = num();
  else if (key == "s") v.s = num();
  else if (key == "r") v.r = num();
  else if (key == "vol") v.vol = num();
  else if (key == "pan") v.pan = num();
  else if (key == "vib") v.vib = num();
  else if (key == "vibdepth") v.vibDepth = num();
  else if (key == "trem") v.trem = num();
  else if (key == "tremdepth") v.tremDepth = num();
  else if (key == "fm") v.fmRatio = num();
  else if (key == "fmindex") v.fmIndex = num();
  else if (key == "fmdecay") v.fmDecay = num();
  else if (key == "filter") v.filter = ParseFilter(at, val);
  else if (key == "cut") v.cut = Frequency(at, val);
  else if (key == "cutto") v.cutTo = Frequency(at, val);
  else if (key == "q") v.q = num();
  else if (key == "vowel") v.vowel = ParseVowel(at, val);
  else if (key == "vowelto") v.vowelTo = ParseVowel(at, val);
  else if (key == "formant") v.formant = num();
  else if (key == "drive") v.drive = num();
  else if (key == "unison") v.unison = static_cast<int>(num());
  else if (key == "detune") v.detune = num();
  else if (key == "seed") v.seed = static_cast<uint32_t>(num());
  else if (key == "repeat") l.repeat = static_cast<int>(num());
  else if (key == "every") l.every = num();
  else if (key == "step") l.step = num();
  else if (key == "jitter") l.jitter = num();
  else if (key == "fade") l.fade = num();
  else at.Fail("unknown setting '" + key + "'");
}

// Instruments pass through here with their own at and dur, before AddNote shifts the start and
// replaces the gate length.
void CheckLayer(const Cursor& at, const Layer& l) {
  const Voice& v = l.voice;
  if (v.dur < 0 || v.a < 0 || v.d < 0 || v.r < 0 || v.at < 0) at.Fail("times must not be negative");
  // Measures the end of the last copy: at=1 dur=0.5 r=0.5 every=0.1 repeat=4 ends at 2.3 s.
  if (v.at + v.dur + v.r + l.every * (l.repeat - 1) > 60) at.Fail("a layer must end within 60 s");
  if (v.s < 0 || v.s > 1) at.Fail("sustain 's' is a level from 0 to 1");
  // freq may be 0, which noise takes as white, and freqTo 0 means no glide. cut must be above 0
  // because the filter sweep divides by it.
  if (v.freq < 0 || v.freqTo < 0 || v.cut <= 0) at.Fail("frequencies must be positive");
  // Noise is exempt since its freq is a hold rate, not a pitch.
  if (v.wave != Wave::Noise && std::max(v.freq, v.freqTo) > 20000) at.Fail("a pitch above 20 kHz is out of hearing");
  if (v.pw <= 0 || v.pw >= 1) at.Fail("pulse width 'pw' lies between 0 and 1");
  if (v.q <= 0) at.Fail("filter 'q' must be positive");
  if (v.unison < 1 || v.unison > 8) at.Fail("unison is 1 to 8 voices");
  if (l.repeat < 1 || l.repeat > 256) at.Fail("repeat is 1 to 256");
  if (v.pan < -1 || v.pan > 1) at.Fail("pan lies between -1 and 1");
}

// from skips the leading words: 1 after "layer", 2 after "instrument" and its name. base is a copy
// that already carries the default seed, which a seed= setting can override.
Layer ParseSettings(const Cursor& at, const std::vector<std::string>& words, size_t from, Layer base) {
  for (size_t i = from; i < words.size(); ++i) {
    size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == words[i].size())
      at.Fail("expected key=value, got '" + words[i] + "'");
    ApplySetting(at, base, words[i].substr(0, eq), words[i].substr(eq + 1));
  }
  CheckLayer(at, base);
  return base;
}

// Deterministic per-copy randomness, so every build writes the same bytes.
double Hash01(uint32_t x) {
  x ^= x >> 16; x *= 0x7feb352d; x ^= x >> 15; x *= 0x846ca68b; x ^= x >> 16;
  // Keeps 24 bits and divides by 2^24, so the result is at least 0 and stays below 1.
  return (x & 0xffffff) / double(0x1000000);
}

void Expand(const Layer& l, Clip& clip) {
  for (int i = 0; i < l.repeat; ++i) {
    Voice v = l.voice;
    double semis = l.step * i;
    // Maps the hash to the range from -jitter to +jitter. v.seed is still the layer's own seed
    // here, so the index i is what makes the copies differ.
    if (l.jitter > 0) semis += l.jitter * (2.0 * Hash01(v.seed * 7919u + i * 104729u) - 1.0);
    double ratio = std::pow(2.0, semis / 12.0);
    v.freq *= ratio;
    // A freqTo of 0 stays 0, so a layer without a glide does not gain one; otherwise the interval
    // of the glide is kept.
    v.freqTo *= ratio;
    v.at += l.every * i;
    v.vol *= std::pow(l.fade, i);
    // The voice count is mixed in so that copies get different noise and unison phases. It depends
    // on the order of voices, so reordering lines in a recipe changes the sound.
    v.seed = v.seed * 31u + static_cast<uint32_t>(i) * 7u + static_cast<uint32_t>(clip.voices.size());
    clip.voices.push_back(v);
  }
}

uint32_t NameSeed(const std::string& name) {
  // This is the 32-bit FNV-1a hash; unsigned overflow wraps by definition. The last step sets the
  // lowest bit, so the seed is never 0.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h | 1u;
}

// Music: instruments are named layers; "play", "chords" and "arp" lines place their notes.
struct Score {
  double tempo = 120, meter = 4, bars = 4;
  std::map<std::string, Layer> instruments;
  // With the defaults a beat is 60 / 120 = 0.5 s and the tune is 4 * 4 * 0.5 = 8 s long.
  double Beat() const { return 60.0 / tempo; }
  double Length() const { return bars * meter * Beat(); }
};

struct Line {
  std::string instrument;
  double step = 1;   // beats per token
  int octave = 4;
  int per = 1;       // arp: tokens of the pattern per chord
  std::string pattern = "0";
  std::vector<std::string> tokens;
};

Line ParseLine(const Cursor& at, const std::string& rest, const Score& score) {
  // Tested when notes are placed because tempo, meter and bars count together: 40 bars of 4 beats
  // last 80 s at tempo 120 but exactly 60 s at 160, which passes.
  if (score.Length() > 60) at.Fail("a tune must last at most 60 s");
  size_t colon = rest.find(':');
  if (colon == std::string::npos) at.Fail("expected ':' before the notes");
  auto head = Words(rest.substr(0, colon));
  if (head.empty()) at.Fail("expected an instrument name");
  Line line;
  line.instrument = head[0];
  if (!score.instruments.count(line.instrument)) at.Fail("unknown instrument '" + line.instrument + "'");
  for (size_t i = 1; i < head.size(); ++i) {
    size_t eq = head[i].find('=');
    if (eq == std::string::npos) at.Fail("expected key=value, got '" + head[i] + "'");
    std::string k = head[i].substr(0, eq), v = head[i].substr(eq + 1);
    if (k == "step") line.step = Number(at, v);
    else if (k == "oct") line.octave = static_cast<int>(Number(at, v));
    else if (k == "per") line.per = static_cast<int>(Number(at, v));
    else if (k == "pattern") line.pattern = v;
    else at.Fail("unknown setting '" + k + "'");
  }
  if (line.step <= 0) at.Fail("step must be positive");
  if (line.per < 1) at.Fail("per must be at least 1");
  // Bar marks are dropped as decoration and are not compared with the meter.
  for (auto& t : Words(rest.substr(colon + 1)))
    if (t != "|") line.tokens.push_back(t);
  if (line.tokens.empty()) at.Fail("no notes after ':'");
  return line;
}

// Places one copy of an instrument at a note's time. An hz of 0 keeps the instrument's own pitch,
// as drum hits need.
void AddNote(Clip& clip, const Layer& inst, double at, double len, double hz, double gain) {
  Layer l = inst;
  l.voice.at = at + inst.voice.at;
  // The gate closes at 92 percent of the note, so repeated notes stay separate: a 0.5 s note is
  // held for 0.46 s. The release rings on after that.
  l.voice.dur = std::max(0.01, len * 0.92);
  if (hz > 0) {
    // Keeps the glide as a ratio: an instrument going from 440 to 220 has 0.5, so a note at 262 Hz
    // glides to 131 Hz.
    double ratio = l.voice.freqTo > 0 ? l.voice.freqTo / l.voice.freq : 0.0;
    l.voice.freq = hz;
    l.voice.freqTo = ratio * hz;
  }
  l.voice.vol *= gain;
  // Without the voice count, repeated notes of one instrument would start from the same seed.
  l.voice.seed = inst.voice.seed + static_cast<uint32_t>(clip.voices.size()) * 2654435761u;
  Expand(l, clip);
}

// Walks tokens cyclically until the loop is full; '-' holds the last note, '.' rests.
template <typename Start>
void Sequence(const Cursor& at, const Score& score, const Line& line, Start start) {
  double stepSec = line.step * score.Beat();
  // The loop must hold a whole number of steps. In an 8 s tune at tempo 120, a step of 1/3 beat
  // fits 48 times, while 0.3 beats gives 53 steps ending at 7.95 s and fails. The small tolerance
  // absorbs rounding.
  long steps = std::lround(score.Length() / stepSec);
  if (std::abs(steps * stepSec - score.Length()) > 1e-6)
    at.Fail("a step of " + std::to_string(line.step) + " beats does not divide the loop");
  // The header does not advance i, since a held note covers several steps at once.
  for (long i = 0; i < steps;) {
    const std::string& tok = line.tokens[i % line.tokens.size()];
    // Counts the note plus the holds after it, stopping at the end of the loop. With tokens "C4 -
    // E4", C4 lasts two steps and E4 one.
    long len = 1;
    while (i + len < steps && line.tokens[(i + len) % line.tokens.size()] == "-") ++len;
    // A '-' gets here just at the very start of the tune, where there is no note to hold, and
    // stays silent.
    if (tok != "." && tok != "-") start(tok, i * stepSec, len * stepSec, i);
    i += len;
  }
}

void PlayLine(const Cursor& at, const Score& score, const Line& line, Clip& clip) {
  // The lookup cannot miss, because ParseLine has already checked the name against the same score.
  const Layer& inst = score.instruments.at(line.instrument);
  Sequence(at, score, line, [&](const std::string& tok, double t, double len, long) {
    if (tok == "x" || tok == "X" || tok == "o") {
      AddNote(clip, inst, t, len, 0, tok == "X" ? 1.4 : tok == "o" ? 0.5 : 1.0);
      return;
    }
    // Notes joined by '+' sound together, each at full gain, unlike the scaled tones of ChordLine.
    std::istringstream parts(tok);
    for (std::string n; std::getline(parts, n, '+');) {
      int midi = 0;
      if (!NoteMidi(n, midi)) at.Fail("'" + n + "' is not a note (like C4, F#5, Bb3) or x/X/o");
      AddNote(clip, inst, t, len, MidiHz(midi), 1.0);
    }
  });
}

void ChordLine(const Cursor& at, const Score& score, const Line& line, Clip& clip, bool arp) {
  const Layer& inst = score.instruments.at(line.instrument);
  Sequence(at, score, line, [&](const std::string& tok, double t, double len, long) {
    std::vector<int> tones;
    if (!ChordTones(tok, line.octave, tones)) at.Fail("'" + tok + "' is not a chord (like C, Am, G7, Fmaj7)");
    if (!arp) {
      // Dividing by the square root of the tone count keeps the combined power about level: three
      // tones get a gain of 0.577 each.
      for (int m : tones) AddNote(clip, inst, t, len, MidiHz(m), 1.0 / std::sqrt(double(tones.size())));
      return;
    }
    // Each chord spans len; the pattern picks chord tones on sub-steps of len / per.
    double sub = len / line.per;
    // The pattern repeats until per sub-steps are filled and starts over with each chord: per=8
    // pattern=012 plays 0 1 2 0 1 2 0 1.
    for (int k = 0; k < line.per; ++k) {
      char c = line.pattern[k % line.pattern.size()];
      if (c == '.' || c == '-') continue;
      if (c != '*' && (c < '0' || c > '9'))
        at.Fail("pattern digits pick chord tones; '*' plays them all, '.' rests, '-' holds");
      // Holds end with the chord, so no tone runs into the next one.
      int hold = 1;
      while (k + hold < line.per && line.pattern[(k + hold) % line.pattern.size()] == '-') ++hold;
      if (c == '*') {
        for (int m : tones) AddNote(clip, inst, t + k * sub, hold * sub, MidiHz(m), 1.0 / std::sqrt(double(tones.size())));
        continue;
      }
      int idx = c - '0';
      // Digits past the last tone climb by octaves: for Am at octave 4 (69, 72, 76), digit 4 picks
      // 72 and adds 12, giving 84.
      int m = tones[idx % tones.size()] + 12 * (idx / static_cast<int>(tones.size()));
      AddNote(clip, inst, t + k * sub, hold * sub, MidiHz(m), 1.0);
    }
  });
}

}  // namespace

std::vector<Clip> ParseRecipe(const std::string& text, const std::string& fileName) {
  std::vector<Clip> clips;
  std::istringstream in(text);
  std::string raw;
  Cursor at{fileName, 0};
  // Points into clips, which may move its elements when it grows. That is sound because a new clip
  // is pushed only while open is null.
  Clip* open = nullptr;
  Score score;
  std::map<std::string, Layer> shared;  // instruments defined between blocks, for every tune after them
  std::map<std::string, int> seen;
  while (std::getline(in, raw)) {
    ++at.line;
    // '#' starts a comment only at the start of a word: C#5 is a note.
    size_t hash = raw.find('#');
    // Skips each '#' inside a word. If none starts a word, hash ends as npos and the substr below
    // keeps the whole line.
    while (hash != std::string::npos && hash > 0 && raw[hash - 1] != ' ' && raw[hash - 1] != '\t')
      hash = raw.find('#', hash + 1);
    std::string line = Trim(raw.substr(0, hash));
    if (line.empty()) continue;
    size_t sp = line.find_first_of(" \t");
    std::string word = line.substr(0, sp);
    // rest keeps its inner spaces, so a clip name may consist of several words.
    std::string rest = sp == std::string::npos ? std::string() : Trim(line.substr(sp));
    auto words = Words(line);

    if (word == "clip" || word == "music") {
      if (open) at.Fail("'" + word + "' inside the clip '" + open->name + "'; close it with 'end'");
      if (rest.empty()) at.Fail("a clip needs a name");
      if (!IsSafeClipName(rest)) at.Fail("clip name '" + rest + "' may not leave the resource folder");
      if (seen.count(rest)) at.Fail("clip '" + rest + "' already defined on line " + std::to_string(seen[rest]));
      seen[rest] = at.line;
      clips.push_back({});
      open = &clips.back();
      open->name = rest;
      open->file = fileName;
      open->line = at.line;
      open->music = word == "music";
      // Tunes loop and are stereo unless told otherwise; "oneshot" can still turn the loop off.
      open->loop = open->music;
      open->channels = open->music ? 2 : 1;
      score = Score{};
      // The tune gets its own copy, so an instrument redefined inside it does not affect later
      // tunes.
      score.instruments = shared;
      continue;
    }
    // Must come before the test for an open clip, since this is the one other word allowed between
    // blocks.
    if (!open && word == "instrument") {
      if (words.size() < 2) at.Fail("an instrument needs a name");
      Layer base;
      base.voice.seed = NameSeed(words[1]);
      shared[words[1]] = ParseSettings(at, words, 2, base);
      continue;
    }
    if (!open) at.Fail("'" + word + "' outside a clip; start one with 'clip <name>'");
    auto one = [&](const char* what) {
      if (words.size() != 2) at.Fail(std::string("'") + word + "' takes one " + what);
      return Number(at, words[1]);
    };
    if (word == "end") {
      // Set before the loop test below, as a tune takes its length from its score and would
      // otherwise fail for lack of one.
      if (open->music) open->length = score.Length();
      if (open->voices.empty()) at.Fail("clip '" + open->name + "' has no sound in it");
      if (open->loop && open->length <= 0) at.Fail("a looping clip needs a 'length'");
      open = nullptr;
    } else if (word == "layer") {
      Layer base;
      // The voice count gives two identical layers in one clip different seeds.
      base.voice.seed = NameSeed(open->name) + static_cast<uint32_t>(open->voices.size());
      Expand(ParseSettings(at, words, 1, base), *open);
    } else if (word == "length") {
      open->length = one("duration in seconds");
      if (open->length <= 0 || open->length > 60) at.Fail("length must be between 0 and 60 s");
    } else if (word == "loop") {
      open->loop = true;
    } else if (word == "oneshot") {
      open->loop = false;
    } else if (word == "level") {
      open->level = one("loudness in dBFS");
      // 0 is refused because Clip uses it to mean the default loudness.
      if (open->level >= 0 || open->level < -40) at.Fail("level is a loudness below 0 dBFS");
    } else if (word == "stereo") {
      open->channels = 2;
    } else if (word == "echo") {
      if (words.size() != 4) at.Fail("'echo' takes time, feedback and mix");
      open->echo = {Number(at, words[1]), Number(at, words[2]), Number(at, words[3])};
      // A feedback of 1 or more would keep the repeats from dying away.
      if (open->echo.time <= 0 || open->echo.time > 5 || open->echo.feedback < 0 || open->echo.feedback >= 1)
        at.Fail("echo needs a positive time and a feedback below 1");
    } else if (open->music && word == "tempo") {
      score.tempo = one("beats per minute");
      if (score.tempo < 30 || score.tempo > 300) at.Fail("tempo lies between 30 and 300");
    } else if (open->music && word == "bars") {
      score.bars = one("count");
      if (score.bars < 1) at.Fail("bars must be at least 1");
    } else if (open->music && word == "meter") {
      score.meter = one("beats per bar");
      if (score.meter < 1 || score.meter > 16) at.Fail("meter is 1 to 16 beats");
    } else if (open->music && word == "instrument") {
      if (words.size() < 2) at.Fail("an instrument needs a name");
      Layer base;
      base.voice.seed = NameSeed(open->name + words[1]);
      score.instruments[words[1]] = ParseSettings(at, words, 2, base);
    } else if (open->music && word == "play") {
      PlayLine(at, score, ParseLine(at, rest, score), *open);
    } else if (open->music && (word == "chords" || word == "arp")) {
      ChordLine(at, score, ParseLine(at, rest, score), *open, word == "arp");
    } else {
      // Music words inside a plain clip also end up here, since their branches require
      // open->music.
      at.Fail("unknown word '" + word + "'");
    }
  }
  if (open) {
    // Points the message at the line that opened the clip instead of the end of the file.
    at.line = open->line;
    at.Fail("clip '" + open->name + "' is not closed with 'end'");
  }
  return clips;
}

std::vector<Clip> LoadRecipe(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError(path + ": cannot be read");
  std::ostringstream text;
  // An empty file leaves text empty, which parses to an empty list.
  text << in.rdbuf();
  return ParseRecipe(text.str(), path);
}

bool IsSafeClipName(const std::string& name) {
  // The trailing slash needs its own test: getline yields no empty part after it, so "a/" would
  // pass the loop below.
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  // Read as unsigned so that UTF-8 bytes above 0x7f count as large values and are allowed, not
  // taken for control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == ':' || c == 0x7f) return false;
  std::istringstream parts(name);
  for (std::string p; std::getline(parts, p, '/');)
    if (p.empty() || p == "." || p == "..") return false;
  return true;
}

// Does no checking of its own; ParseRecipe has already passed clip names through IsSafeClipName.
std::string ResourcePath(const std::string& clipName) {
  if (clipName.find('/') != std::string::npos) return clipName + ".ogg";
  return "Audios/" + clipName + ".ogg";
}

}  // namespace synth
