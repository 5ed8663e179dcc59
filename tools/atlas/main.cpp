// sr_atlas --atlas NAME --cache DIR --out DIR [--fonts DIR] SPRITE.svg...
// Rasterises the SVGs that changed since their cached PNG (or since the fonts changed), packs
// them all into NAME.png and writes NAME.json beside it. With --fonts, text is drawn with the
// fonts in that folder and no others. Exits non-zero with a message naming the file on any fault.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "atlas_packer.h"
#include "svg_source.h"

namespace fs = std::filesystem;
using namespace sr::atlas;

namespace {

// Returns the exit code, so main can report and leave in one statement.
int fail(const std::string& message) {
  std::cerr << "sr_atlas: " << message << "\n";
  return 1;
}

// Leaves `out` alone when the file cannot be opened. Binary mode keeps the bytes as they are on
// disk.
bool readText(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// A missing PNG sets `ec` and so counts as stale; equal times count as fresh. Without a font
// folder, fontsTime is the smallest possible time and never makes a PNG stale. The SVG must exist,
// since reading its time throws otherwise.
bool isStale(const fs::path& svg, const fs::path& png, fs::file_time_type fontsTime) {
  std::error_code ec;
  const auto pngTime = fs::last_write_time(png, ec);
  return ec || pngTime < fs::last_write_time(svg) || pngTime < fontsTime;
}

// The newest time among the font folder's files and the font configuration.
fs::file_time_type newestTime(const fs::path& dir, const fs::path& conf) {
  // Looks only at files directly in the folder, not in subfolders. An entry whose time cannot be
  // read yields the minimum time and so does not affect the result.
  std::error_code ec;
  fs::file_time_type newest = fs::last_write_time(conf, ec);
  if (ec) newest = fs::file_time_type::min();
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec)) newest = std::max(newest, entry.last_write_time(ec));
  return newest;
}

}  // namespace

// Runs in strict order: parse the arguments, prepare the fonts, read each SVG's header, rasterise
// the stale ones, load all PNGs, pack, then write the PNG and the JSON. The first failing step
// ends the run, so an atlas that does not pack leaves the earlier output in place.
int main(int argc, char** argv) {
  std::string atlasName, cacheDir, outDir, fontsDir;
  std::vector<fs::path> svgs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves `i` past the value, so the loop does not take it for a sprite path. Fails when the
    // option is the last argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--atlas") {
      if (!value(atlasName)) return fail("--atlas needs a name");
    } else if (arg == "--cache") {
      if (!value(cacheDir)) return fail("--cache needs a folder");
    } else if (arg == "--fonts") {
      if (!value(fontsDir)) return fail("--fonts needs a folder");
    } else if (arg == "--out") {
      if (!value(outDir)) return fail("--out needs a folder");
    } else {
      // A mistyped option lands here too, and is later rejected for not being named like a sprite
      // file.
      svgs.emplace_back(arg);
    }
  }
  // An empty name is invalid as well, so a missing --atlas is reported here and not by the usage
  // message.
  if (!isValidSpriteName(atlasName)) return fail("atlas name '" + atlasName + "' must be [a-z0-9_]+");
  if (cacheDir.empty() || outDir.empty() || svgs.empty())
    return fail("usage: sr_atlas --atlas NAME --cache DIR --out DIR SPRITE.svg...");
  // Makes the packing input and the order of the regions independent of the order on the command
  // line.
  std::sort(svgs.begin(), svgs.end());

  std::error_code ec;
  fs::create_directories(cacheDir, ec);
  fs::create_directories(outDir, ec);
  std::string fontConfig, error;
  auto fontsTime = fs::file_time_type::min();
  if (!fontsDir.empty()) {
    if (!fs::is_directory(fontsDir)) return fail("font folder '" + fontsDir + "' does not exist");
    fontConfig = fs::absolute(fs::path(cacheDir) / "fonts.conf").string();
    if (!writeFontConfig(fs::absolute(fontsDir).string(), fs::absolute(fs::path(cacheDir) / "fontcache").string(),
                         fontConfig, error))
      return fail(error);
    // Taken after the configuration is written: a changed one is newer than the cached PNGs and
    // makes them stale, while an unchanged one keeps its old time.
    fontsTime = newestTime(fontsDir, fontConfig);
  }

  // `sprites` and `pngs` grow in step, so index i means the same sprite in both; `jobs` holds only
  // the stale ones.
  std::vector<Sprite> sprites;
  std::vector<RasterJob> jobs;
  std::vector<fs::path> pngs;
  for (const fs::path& svg : svgs) {
    const std::string name = svg.stem().string();
    if (svg.extension() != ".svg" || !isValidSpriteName(name))
      return fail("'" + svg.string() + "': sprite files are named [a-z0-9_]+.svg");
    std::string text;
    if (!readText(svg, text)) return fail("cannot read '" + svg.string() + "'");
    SvgHeader header;
    // Read on every run, even for a cached sprite, because the pivot lives in the SVG and not in
    // the PNG.
    if (!readSvgHeader(text, header, error)) return fail("'" + svg.string() + "': " + error);
    Sprite sprite;
    sprite.name = name;
    sprite.pivotX = header.pivotX;
    sprite.pivotY = header.pivotY;
    sprites.push_back(std::move(sprite));
    const fs::path png = fs::path(cacheDir) / (name + ".png");
    pngs.push_back(png);
    if (isStale(svg, png, fontsTime)) jobs.push_back({svg.string(), png.string()});
  }

  // Must finish before the loading below, which reads fresh and cached PNGs alike. With no jobs it
  // succeeds at once.
  if (!rasterise(jobs, 8, error, fontConfig)) return fail(error);
  for (std::size_t i = 0; i < sprites.size(); ++i)
    if (!loadPng(pngs[i].string(), sprites[i].image, error)) return fail(error);

  PackResult packed = pack(sprites);
  if (!packed.ok) return fail("atlas '" + atlasName + "': " + packed.error);

  const std::string pngName = atlasName + ".png";
  if (!savePng((fs::path(outDir) / pngName).string(), packed.atlas.image, error)) return fail(error);

  // The ordered type keeps the regions in the sorted order of the sprites and the keys in the
  // order written here. The pivot becomes a two-number array, since its list does not start with a
  // key.
  nlohmann::ordered_json regions = nlohmann::ordered_json::object();
  for (const Region& r : packed.atlas.regions)
    regions[r.name] = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}, {"pivot", {r.pivotX, r.pivotY}}};
  const nlohmann::ordered_json doc = {{"image", pngName},
                                      {"width", packed.atlas.image.width},
                                      {"height", packed.atlas.image.height},
                                      {"regions", regions}};
  // Written after the PNG has been saved, so a failed PNG leaves the earlier JSON untouched.
  const fs::path jsonPath = fs::path(outDir) / (atlasName + ".json");
  // Stands in the same folder as its target, so the rename replaces the JSON in one step and a
  // reader does not meet a partial one.
  const fs::path temp = jsonPath.string() + ".part";
  {
    // The enclosing block closes the stream, which flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << "\n";
    if (!out) return fail("cannot write '" + temp.string() + "'");
  }
  fs::rename(temp, jsonPath, ec);
  if (ec) return fail("cannot move '" + temp.string() + "' to '" + jsonPath.string() + "': " + ec.message());
  // jobs.size() counts only this run's work: with everything cached it prints 0 rasterised.
  std::cout << "sr_atlas: " << atlasName << ": " << sprites.size() << " sprites (" << jobs.size()
            << " rasterised) in " << packed.atlas.image.width << "x" << packed.atlas.image.height << "\n";
  return 0;
}
