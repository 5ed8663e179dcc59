// sr_synth: renders recipe files into the game's sound clips.
//   sr_synth --resources <dir> [--stamp <file>] <recipe>...   writes <dir>/<clip path>.ogg
//   sr_synth --list <recipe>...                                 prints the clip names
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/synth/oggfile.h"
#include "tools/synth/recipe.h"

int main(int argc, char** argv) {
  std::string resources, stamp;
  bool list = false;
  std::vector<std::string> recipes;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last without its value fails this test and ends up reported as unknown,
    // since it starts with two dashes.
    if (a == "--resources" && i + 1 < argc) resources = argv[++i];
    else if (a == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else if (a == "--list") list = true;
    else if (a.rfind("--", 0) == 0) { std::fprintf(stderr, "sr_synth: unknown option %s\n", a.c_str()); return 2; }
    else recipes.push_back(a);
  }
  // Listing writes no clips, so only rendering needs the resources folder.
  if (recipes.empty() || (!list && resources.empty())) {
    std::fprintf(stderr, "usage: sr_synth --resources <dir> [--stamp <file>] <recipe>... | --list <recipe>...\n");
    return 2;
  }
  // The first exception ends the whole run with status 1; clips written before it stay in place,
  // and later recipes are not loaded.
  try {
    for (const std::string& path : recipes) {
      for (const synth::Clip& clip : synth::LoadRecipe(path)) {
        // Skipping here means that listing loads the recipes but renders nothing.
        if (list) { std::printf("%s\n", clip.name.c_str()); continue; }
        synth::WriteOgg(synth::RenderClip(clip), resources + "/" + synth::ResourcePath(clip.name),
                       clip.loop ? synth::kLoopQuality : synth::kOneShotQuality);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sr_synth: %s\n", e.what());
    return 1;
  }
  // Reached only when every recipe went through, so a failed run leaves an existing stamp
  // untouched.
  if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
  return 0;
}
