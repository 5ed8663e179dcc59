// sr_contactsheet: draws every dinosaur in all its animations and every bus into PNG sheets
// through the headless engine, and says which animations move nothing or which pictures are empty.
//   sr_contactsheet --out <dir> [--assets <dir>]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "contact_sheet.h"
#include "engine/app/Engine.h"
#include "engine/render/RenderSystem.h"

// Exit status is 2 for wrong arguments and 1 when the run cannot start, when a dinosaur has no
// animations or when a bus cell is empty. An animation that looks still is printed but leaves the
// status alone.
int main(int argc, char** argv) {
  std::string out, assets;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--assets" && i + 1 < argc) assets = argv[++i];
    else {
      std::fprintf(stderr, "usage: sr_contactsheet --out <dir> [--assets <dir>]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: sr_contactsheet --out <dir> [--assets <dir>]\n");
    return 2;
  }
  std::filesystem::create_directories(out);
  // The last argument replaces a value already in the environment, so the choice does not depend
  // on the caller's shell. It is set before Init starts the engine.
  setenv("SR_HEADLESS_RENDERER", "software", 1);
  sr::EngineOptions o;
  o.headless = true;
  o.step = 1.0 / 60.0;
  o.seeded = true;
  o.seed = 1;
  o.width = sr::contact::kSheetWidth;
  o.height = sr::contact::kSheetHeight;
  o.assetsDir = assets;
  // Settings of this run alone: a fixed folder in /tmp would be shared by every user and run.
  std::string prefs = (std::filesystem::temp_directory_path() / "sr-contactsheet-XXXXXX").string();
  // mkdtemp writes the real name over the six X's in place, so it needs the string's own buffer;
  // from here on prefs names an existing folder.
  if (!mkdtemp(prefs.data())) {
    std::perror("sr_contactsheet: no folder for its settings");
    return 1;
  }
  o.prefsDir = prefs;
  // Declared once the folder exists, so the early return below and the normal end both remove it.
  // The error_code form reports a failed removal there instead of throwing out of a destructor.
  struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } removePrefs{prefs};
  sr::Engine::Get().Init(o);
  if (!sr::RenderSystem::Get()) {
    std::fprintf(stderr, "sr_contactsheet: no renderer\n");
    return 1;
  }
  int faults = 0;
  // These become frames 0, 1 and 2. Frame 0 is compared with both others, so an animation that is
  // back in its first pose at 30% still counts as moving if it differs at 60%.
  const std::vector<float> saved = {0.0f, 0.3f, 0.6f};
  for (int d = 0; d < sr::contact::kDinoCount; ++d) {
    std::string base = out + "/dino" + std::to_string(d);
    sr::contact::Sheet s = sr::contact::DinoSheet(d, saved, base);
    std::ofstream(base + ".txt") << sr::contact::Index(s);
    for (size_t c = 0; c < s.cells.size(); ++c)
      if (sr::contact::CellChanged(s, c, 0, 1) + sr::contact::CellChanged(s, c, 0, 2) == 0)
        std::printf("dino %d: \"%s\" looks the same at 0, 30%% and 60%%\n", d, s.cells[c].name.c_str());
    if (s.cells.empty()) { std::printf("dino %d: no animations\n", d); ++faults; }
  }
  sr::contact::Sheet buses = sr::contact::BusSheet(out + "/buses");
  std::ofstream(out + "/buses.txt") << sr::contact::Index(buses);
  for (size_t c = 0; c < buses.cells.size(); ++c)
    if (sr::contact::CellDrawn(buses, c, 0) == 0) { std::printf("%s draws nothing\n", buses.cells[c].name.c_str()); ++faults; }
  sr::Engine::Get().Shutdown();
  std::printf("contact sheets in %s\n", out.c_str());
  return faults ? 1 : 0;
}
