// Every built sound clip, judged as a table: it exists, decodes, is not silent, does not clip,
// sits at the loudness of its family, and, if the game loops it, joins end to start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "clip_measure.h"

namespace audio_test {
namespace {

const std::set<std::string> kMusic = {
    "sunny-road-trip_loop8_9", "sunny-road-trip_loop10", "loop10_sunny-road-trip",
    "196_loop6_sunny-road-trip_0012", "196_loop3_sunny-road-trip_0012",
    "196_loop4_sunny-road-trip_0012", "196_loop5_sunny-road-trip_0012", "suny_road_trip_short8s"};

// Engine loops: a bed under the expedition's music rather than effects of their own.
const std::set<std::string> kEngines = {"engine_drive_1", "engine_drive_2", "engine_drive_4",
                                        "engine_drive_5", "engine_drive_6", "engine_drive_7"};
// How the game plays them: the expedition's tune at volume 0.15 (Mgr_Exp), an engine at up to
// volume 1 (Bus, |vx| x 0.1 clamped to 0.3..1).
constexpr double kExpeditionMusicVolume = 0.15, kEngineTopVolume = 1.0;

// What the game plays with loop on (music and engines) or holds while something lasts.
const std::set<std::string> kLooped = {
    "sunny-road-trip_loop8_9", "sunny-road-trip_loop10", "loop10_sunny-road-trip",
    "196_loop6_sunny-road-trip_0012", "196_loop3_sunny-road-trip_0012",
    "196_loop4_sunny-road-trip_0012", "196_loop5_sunny-road-trip_0012",
    "engine_drive_1", "engine_drive_2", "engine_drive_4", "engine_drive_5", "engine_drive_6",
    "engine_drive_7", "water-bubble_loop", "bee_buzzing_loop",
    "Area Paint/pencil", "Area Paint/brush", "Area Paint/spray"};

struct Measured {
  Decoded audio;
  double peak = 0, loudness = 0;
};

Measured Measure(const std::string& name) {
  Measured x;
  x.audio = Decode(ClipPath(name));
  if (x.audio.ok) {
    x.peak = PeakDbfs(x.audio);
    x.loudness = LoudnessDb(x.audio);
  }
  return x;
}

// Every clip's loudness, for the checks that compare clips with each other.
const std::map<std::string, double>& Loudness() {
  static const std::map<std::string, double> all = [] {
    std::map<std::string, double> m;
    for (const std::string& name : ListedClips()) {
      Measured x = Measure(name);
      if (x.audio.ok) m[name] = x.loudness;
    }
    return m;
  }();
  return all;
}

double Median(bool music) {
  std::vector<double> v;
  for (const auto& [name, loud] : Loudness())
    if (!kEngines.count(name) && kMusic.count(name) == (music ? 1u : 0u)) v.push_back(loud);
  if (v.empty()) return -300;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class BuiltClip : public ::testing::TestWithParam<std::string> {};

TEST_P(BuiltClip, DecodesAtTheGameRate) {
  const Measured m = Measure(GetParam());
  ASSERT_TRUE(m.audio.ok) << ClipPath(GetParam()) << ": " << m.audio.error;
  EXPECT_EQ(m.audio.rate, 44100);
  if (kMusic.count(GetParam())) EXPECT_LE(m.audio.channels, 2);
  else EXPECT_EQ(m.audio.channels, 1) << "effects are mono";
}

TEST_P(BuiltClip, IsAudibleAndDoesNotClip) {
  const Measured m = Measure(GetParam());
  ASSERT_TRUE(m.audio.ok);
  EXPECT_LT(m.peak, -1.0) << "peak in dBFS";
  EXPECT_GT(m.peak, kEngines.count(GetParam()) ? -40.0 : -20.0) << "peak in dBFS: nearly silent";
  EXPECT_GT(m.audio.Frames(), 44100u / 50) << "shorter than 20 ms";
}

// An offset wastes headroom, thumps when a clip starts or stops, and sums up when clips overlap.
TEST_P(BuiltClip, SitsOnTheZeroLine) {
  const Measured m = Measure(GetParam());
  ASSERT_TRUE(m.audio.ok);
  EXPECT_LT(std::abs(MeanOffset(m.audio)), 0.002) << "mean sample value";
}

class LoopedClip : public ::testing::TestWithParam<std::string> {};

TEST_P(LoopedClip, JoinsWithoutAClick) {
  const Measured m = Measure(GetParam());
  ASSERT_TRUE(m.audio.ok);
  EXPECT_LT(SeamSharpness(m.audio), 1.5) << "the wrap from end to start is sharper than the sound around it";
  if (!kMusic.count(GetParam())) {
    EXPECT_LT(SeamLevelStepDb(m.audio), 3.0) << "level jumps at the seam, dB";
  }
  if (kMusic.count(GetParam())) {
    // A tune may start on a downbeat, but it must not thin out into a gap before it wraps.
    EXPECT_GT(TailLevelDb(m.audio) - m.loudness, -10.0) << "the last quarter second, against the tune's loudness";
    double seconds = double(m.audio.Frames()) / m.audio.rate;
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 16.0);
  }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string s;
  for (char c : info.param) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Clips, BuiltClip, ::testing::ValuesIn(ListedClips()), TestName);
INSTANTIATE_TEST_SUITE_P(Loops, LoopedClip,
                         ::testing::ValuesIn(std::vector<std::string>(kLooped.begin(), kLooped.end())), TestName);

// Effects are heard one after another and must match; music sits a little below them.
TEST(ClipFamilies, EachClipSitsAtItsFamilysLoudness) {
  ASSERT_EQ(Loudness().size(), ListedClips().size()) << "some clips do not decode";
  const double effects = Median(false), music = Median(true);
  for (const auto& [name, loud] : Loudness()) {
    if (kEngines.count(name)) continue;
    const bool isMusic = kMusic.count(name) > 0;
    EXPECT_NEAR(loud, isMusic ? music : effects, 3.0) << name << (isMusic ? ": music" : ": effect") << " loudness, dB";
  }
}

TEST(ClipFamilies, MusicSitsALittleBelowEffects) {
  double gap = Median(false) - Median(true);
  EXPECT_GE(gap, 2.0);
  EXPECT_LE(gap, 8.0);
}

// In the mix the game plays, a bus at full speed must not drown the tune, yet stays heard.
TEST(ClipFamilies, EnginesSitJustUnderTheExpeditionMusic) {
  const double tune = Median(true) + 20 * std::log10(kExpeditionMusicVolume);
  for (const std::string& name : kEngines) {
    ASSERT_TRUE(Loudness().count(name)) << name;
    const double engine = Loudness().at(name) + 20 * std::log10(kEngineTopVolume);
    EXPECT_LE(engine, tune) << name << " at full speed against the tune, dB";
    EXPECT_GE(engine, tune - 6.0) << name << " at full speed is lost under the tune, dB";
  }
}

TEST(ClipFamilies, FinishingJingleLastsEightSeconds) {
  const Measured m = Measure("suny_road_trip_short8s");
  ASSERT_TRUE(m.audio.ok);
  EXPECT_NEAR(double(m.audio.Frames()) / m.audio.rate, 8.0, 0.05);
}

// The seam measure must itself see a click: a sine cut mid-cycle clicks, whole cycles do not.
TEST(ClipFamilies, SeamMeasureHearsACutCycle) {
  auto sine = [](double hz) {
    Decoded d;
    d.ok = true;
    d.rate = 44100;
    d.channels = 1;
    for (int i = 0; i < 44100; ++i) d.samples.push_back(float(0.5 * std::sin(2 * std::numbers::pi * hz * i / 44100)));
    return d;
  };
  EXPECT_LT(SeamSharpness(sine(220.0)), 1.5);
  EXPECT_GT(SeamSharpness(sine(220.25)), 1.5);
}

}  // namespace
}  // namespace audio_test
