// The synthesiser itself: recipe errors point at their line, loops have their exact length and
// wrap their tails, renders repeat bit for bit, and clip names cannot leave the resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "TempDir.h"
#include "clip_measure.h"
#include "tools/synth/oggfile.h"
#include "tools/synth/recipe.h"
#include "tools/synth/render.h"

namespace {

// Recipe text goes through ParseRecipe to clips and through RenderClip to samples, which the tests
// measure directly or after a round trip through WriteOgg and Decode. Faulty recipes run as a
// table of parameters, each row giving the text, the line to blame and words from the message. The
// other tests build a small recipe inline and compare the result with figures worked out from its
// own numbers. The last test reads the repository's recipes under SR_SOURCE_DIR, so it depends on
// the content as well as on the code.
struct BadRecipe {
  const char* text;
  // Counted from 1. It is the line to blame, which need not be the last one read: an unclosed clip
  // is blamed on the line that opens it, while a loop without a length is only found at its `end`.
  int line;
  // A fragment that may stand anywhere in the message, so the wording around it can change without
  // touching the table.
  const char* says;
};

class RecipeErrors : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrors, NameTheFileAndLine) {
  const BadRecipe& bad = GetParam();
  try {
    synth::ParseRecipe(bad.text, "toys.recipe");
    FAIL() << "parsed without complaint";
  } catch (const synth::RecipeError& e) {
    std::string what = e.what();
    EXPECT_EQ(what.rfind("toys.recipe:" + std::to_string(bad.line) + ": ", 0), 0u) << what;
    EXPECT_NE(what.find(bad.says), std::string::npos) << what;
  }
}

// Many rows share a line number, so the case index is added to keep the test names unique, as
// GoogleTest requires: the first row becomes line2_case0.
INSTANTIATE_TEST_SUITE_P(Synth, RecipeErrors, ::testing::Values(
    BadRecipe{"clip a\n  layer wave=kazoo\nend\n", 2, "kazoo"},
    BadRecipe{"# toys\n\nclip a\n  layer freq=lots\nend\n", 4, "'lots' is not a number"},
    BadRecipe{"clip a\n  layer wave=sine\n  layer s=2\nend\n", 3, "sustain"},
    BadRecipe{"clip a\n  layer wave=sine\n", 1, "not closed"},
    BadRecipe{"layer wave=sine\n", 1, "outside a clip"},
    BadRecipe{"clip a\n  layer wave=sine\nend\nclip a\n  layer wave=sine\nend\n", 4, "already defined on line 1"},
    BadRecipe{"clip a\n  layer wave=sine dur=1e9\nend\n", 2, "within 60 s"},
    BadRecipe{"music m\n  bars 100000\n  instrument p wave=sine\n  play p : C4\nend\n", 4, "at most 60 s"},
    BadRecipe{"clip ../../evil\n  layer wave=sine\nend\n", 1, "may not leave"},
    BadRecipe{"clip a\n  loop\n  layer wave=sine\nend\n", 4, "needs a 'length'"},
    BadRecipe{"music m\n  instrument p wave=sine\n  play q : C4\nend\n", 3, "unknown instrument 'q'"},
    BadRecipe{"music m\n  instrument p wave=sine\n  play p : C4 H9\nend\n", 3, "'H9' is not a note"},
    BadRecipe{"music m\n  instrument p wave=sine\n  play p : C4 A55\nend\n", 3, "'A55' is not a note"},
    BadRecipe{"music m\n  instrument p wave=sine\n  chords p step=4 : C Xm\nend\n", 3, "'Xm' is not a chord"},
    BadRecipe{"music m\n  tempo 120\n  bars 1\n  instrument p wave=sine\n  play p step=3 : C4\nend\n", 5,
              "does not divide the loop"}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) { return "line" + std::to_string(info.param.line) + "_case" + std::to_string(info.index); });

TEST(Synth, SharpsAreNotComments) {
  auto clips = synth::ParseRecipe("clip a  # a comment\n  layer note=C#5 dur=0.1   # C sharp\nend\n", "x");
  ASSERT_EQ(clips.size(), 1u);
  ASSERT_EQ(clips[0].voices.size(), 1u);
  // C#5 lies four semitones above A4: 440 x 2^(4/12) = 554.37 Hz. Cutting the line at the first #
  // would lose both the sharp and the duration after it.
  EXPECT_NEAR(clips[0].voices[0].freq, 554.37, 0.01);
  EXPECT_EQ(clips[0].name, "a");
}

// Gives a frame index, not a sample index: samples are interleaved, so the position is divided by
// the channel count. A silent render gives the full frame count.
size_t FirstSound(const synth::Audio& a) {
  for (size_t i = 0; i < a.samples.size(); ++i)
    if (std::abs(a.samples[i]) > 1e-4) return i / a.channels;
  return a.Frames();
}

TEST(Synth, LoopHasItsExactLengthAndWrapsItsTail) {
  // A note struck just before the end rings on past it: in a loop that ring lands at the start.
  auto clips = synth::ParseRecipe(
      "clip ring\n  loop\n  length 1.5\n  layer wave=sine freq=450 at=1.4 dur=0.05 r=0.3\nend\n", "x");
  synth::Audio a = synth::RenderClip(clips.at(0));
  // 1.5 s x 44100 frames per second = 66150; the ringing tail must not lengthen the loop.
  EXPECT_EQ(a.Frames(), 66150u);
  // From 1.4 s to the end at 1.5 s a 450 Hz sine makes 45 whole cycles, so the wrapped tail may
  // meet the start at a zero crossing. The two frames of allowance cover that.
  EXPECT_LE(FirstSound(a), 2u);

  auto shot = synth::ParseRecipe("clip ring\n  length 1.5\n  layer wave=sine freq=440 at=1.4 dur=0.05 r=0.3\nend\n", "x");
  // The note begins at 1.4 s, frame 61740, so sound before frame 60000 could only come from a
  // wrapped tail.
  EXPECT_GT(FirstSound(synth::RenderClip(shot.at(0))), 60000u) << "a one-shot does not wrap";
}

TEST(Synth, MusicLengthIsWholeBars) {
  auto clips = synth::ParseRecipe(
      "music tune\n  tempo 132\n  bars 8\n  instrument p wave=triangle\n  play p step=1/2 : C5 E5 G5 -\nend\n", "x");
  synth::Audio a = synth::RenderClip(clips.at(0));
  EXPECT_EQ(a.channels, 2);
  // 8 bars of 4 beats at 132 beats a minute last 14.545 s, or 641454.5 frames, which rounds to
  // 641455.
  EXPECT_EQ(a.Frames(), static_cast<size_t>(std::llround(8 * 4 * 60.0 / 132 * synth::kRate)));
}

TEST(Synth, DroneLoopJoinsItself) {
  // 443.3 Hz does not fit whole cycles into 1 s; the synthesiser must still join the ends.
  auto clips = synth::ParseRecipe(
      "clip hum\n  loop\n  length 1\n  layer wave=saw freq=443.3 dur=1 vol=0.5 filter=lp cut=2000 trem=3.3 tremdepth=0.5\nend\n", "x");
  synth::Audio a = synth::RenderClip(clips.at(0));
  // Filled by hand from the render, so the seam is judged on the raw samples without any effect of
  // Ogg encoding.
  audio_test::Decoded d;
  d.ok = true;
  d.rate = synth::kRate;
  d.channels = a.channels;
  d.samples = a.samples;
  EXPECT_LT(audio_test::SeamSharpness(d), 1.5);
  // The 3.3 Hz tremolo does not fit whole cycles into 1 s either, so the level could step at the
  // seam even where the waveform joins.
  EXPECT_LT(audio_test::SeamLevelStepDb(d), 1.0);
}

TEST(Synth, RendersAreRepeatable) {
  // Noise and jitter are the parts that would differ between runs if they drew on unseeded
  // randomness. The two parses also use different file names, so the name must not influence the
  // sound.
  const char* text =
      "clip fizz\n  layer wave=noise filter=bp cut=2000 dur=0.2 repeat=4 every=0.05 jitter=3\n"
      "  layer wave=saw freq=300 to=600 dur=0.3 vowel=a formant=1.4 vib=6 vibdepth=0.3\nend\n";
  synth::Audio a = synth::RenderClip(synth::ParseRecipe(text, "x").at(0));
  synth::Audio b = synth::RenderClip(synth::ParseRecipe(text, "y").at(0));
  EXPECT_EQ(a.samples, b.samples);
}

// Binary mode keeps the bytes unaltered. A file that cannot be opened reads as empty, so equal
// results alone do not prove that the files exist; the decode afterwards does.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rebuilding a recipe must not change a byte, and the stream must still decode whole.
TEST(Synth, OggFilesAreByteRepeatableAndDecode) {
  synth::Audio a = synth::RenderClip(synth::ParseRecipe("clip c\n  layer wave=square freq=600 dur=0.4\nend\n", "x").at(0));
  namespace fs = std::filesystem;
  const sr::TempDir temp("synth");
  const fs::path dir = temp / "clips";  // not there yet: the writer makes it
  synth::WriteOgg(a, (dir / "one.ogg").string(), synth::kOneShotQuality);
  synth::WriteOgg(a, (dir / "two.ogg").string(), synth::kOneShotQuality);
  EXPECT_EQ(Bytes((dir / "one.ogg").string()), Bytes((dir / "two.ogg").string()));
  audio_test::Decoded d = audio_test::Decode((dir / "one.ogg").string());
  ASSERT_TRUE(d.ok) << d.error;
  // Vorbis codes in blocks, so an exact frame count shows that no padding is left at the end,
  // which would open a gap in a loop.
  EXPECT_EQ(d.Frames(), a.Frames());
  EXPECT_FALSE(fs::exists(dir / "one.ogg.part"));
}

TEST(Synth, ClipNamesStayInsideTheResources) {
  for (const char* ok : {"coin", "Area Paint/pencil", "cartoon_train-horn", "196_loop3_sunny-road-trip_0012"})
    EXPECT_TRUE(synth::IsSafeClipName(ok)) << ok;
  // Covers the empty name, absolute paths, parent steps at the start and in the middle, empty path
  // segments, backslashes and drive colons. A single forward slash between two names stays
  // allowed.
  for (const char* bad : {"", "/etc/passwd", "../up", "a/../../b", "a//b", "a/", "back\\slash", "c:drive"})
    EXPECT_FALSE(synth::IsSafeClipName(bad)) << bad;
  // A name with a folder keeps it; a bare name goes under Audios/.
  EXPECT_EQ(synth::ResourcePath("Area Paint/pencil"), "Area Paint/pencil.ogg");
  EXPECT_EQ(synth::ResourcePath("coin"), "Audios/coin.ogg");
}

// CLIPS.txt is what the content check reads; it must list exactly what the recipes make.
TEST(Synth, ClipListMatchesTheRecipes) {
  std::set<std::string> made;
  // The iterator does not descend, so only recipes directly in content/audio count.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SR_SOURCE_DIR) + "/content/audio"))
    if (entry.path().extension() == ".recipe")
      for (const synth::Clip& c : synth::LoadRecipe(entry.path().string())) made.insert(c.name);
  auto listed = audio_test::ListedClips();
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), made);
  // The set comparison above hides repeats: a list of coin, coin, jump equals the set of coin and
  // jump, but its size is 3 against 2.
  EXPECT_EQ(listed.size(), made.size()) << "CLIPS.txt repeats a name";
}

}  // namespace
