// Writing clips while another writer renders the same clip (a build folder driven twice):
// every write succeeds and the clip on disk is whole and the same bytes as a lone write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "tools/synth/oggfile.h"
#include "tools/synth/recipe.h"
#include "tools/synth/render.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OggWrite, ConcurrentWritersOfOneClipEachSucceed) {
  namespace fs = std::filesystem;
  const sr::TempDir temp("ogg-write");
  const fs::path dir = temp / "clips";  // not there yet: the writer makes it
  auto clips = synth::ParseRecipe("clip buzz\n  loop\n  length 1\n  layer wave=saw freq=220 dur=1 vol=0.3\nend\n", "t.recipe");
  ASSERT_EQ(clips.size(), 1u);
  const synth::Audio audio = synth::RenderClip(clips[0]);
  const std::string lone = (dir / "lone.ogg").string(), shared = (dir / "shared.ogg").string();
  synth::WriteOgg(audio, lone, synth::kLoopQuality);

  std::vector<std::string> errors(6);
  std::vector<std::thread> writers;
  for (size_t i = 0; i < errors.size(); ++i)
    writers.emplace_back([&, i] {
      try {
        for (int k = 0; k < 3; ++k) synth::WriteOgg(audio, shared, synth::kLoopQuality);
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    });
  for (auto& t : writers) t.join();
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Bytes(shared), Bytes(lone));
  // No temporary file is left behind.
  size_t files = 0;
  for (const auto& f : fs::directory_iterator(dir)) files += f.is_regular_file();
  EXPECT_EQ(files, 2u);
}

}  // namespace
