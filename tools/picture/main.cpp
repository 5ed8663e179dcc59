// sr_picture --out DIR --cache DIR [--jpg] PICTURE.svg...
// Rasterises each SVG at its own size and writes DIR/<stem>.png, or with --jpg DIR/<stem>.jpg
// laid on white (JPG has no transparency). Exits non-zero naming the file on any fault.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "image_file.h"
#include "svg_source.h"

namespace fs = std::filesystem;
using namespace sr::atlas;

namespace {

// Returns the exit code, so main can report and leave in one statement.
int fail(const std::string& message) {
  std::cerr << "sr_picture: " << message << "\n";
  return 1;
}

// Takes the image by value because the blending overwrites its pixels. The file is written under a
// temporary name and then renamed, so a failed encode leaves an earlier JPG at path as it was.
bool saveJpg(const std::string& path, Image image, std::string& error) {
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    // Blends straight alpha over white: colour 100 at alpha 128 gives (12800 + 32385) / 255 = 177.
    // Alpha 0 gives pure white and alpha 255 keeps the colour.
    for (int c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * a + 255 * (255 - a)) / 255);
    image.rgba[i + 3] = 255;
  }
  const std::string temp = path + ".part";
  if (stbi_write_jpg(temp.c_str(), image.width, image.height, 4, image.rgba.data(), 90) == 0) {
    error = "cannot write image '" + temp + "'";
    return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot move '" + temp + "' to '" + path + "': " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, cacheDir;
  bool jpg = false;
  std::vector<fs::path> svgs;
  // An option missing its value fails the first tests and is reported as unknown; words without a
  // leading -- are taken as pictures.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (arg == "--cache" && i + 1 < argc) cacheDir = argv[++i];
    else if (arg == "--jpg") jpg = true;
    else if (arg.rfind("--", 0) == 0) return fail("unknown option " + arg);
    else svgs.emplace_back(arg);
  }
  if (outDir.empty() || cacheDir.empty()) return fail("usage: sr_picture --out DIR --cache DIR [--jpg] PICTURE.svg...");
  std::error_code ec;
  fs::create_directories(outDir, ec);
  fs::create_directories(cacheDir, ec);
  std::vector<RasterJob> jobs;
  // The intermediate PNG is named by the stem alone, so art/tree.svg becomes tree.png in the cache
  // folder.
  for (const fs::path& svg : svgs) jobs.push_back({svg.string(), (fs::path(cacheDir) / (svg.stem().string() + ".png")).string()});
  std::string error;
  // The whole batch is rasterised before the output loop starts, so a failure here leaves the
  // pictures in outDir untouched.
  if (!rasterise(jobs, 4, error)) return fail(error);
  for (const RasterJob& job : jobs) {
    const fs::path out = fs::path(outDir) / (fs::path(job.svgPath).stem().string() + (jpg ? ".jpg" : ".png"));
    if (!jpg) {
      // Without --jpg the cached PNG is already the result, so it is copied without being decoded.
      fs::copy_file(job.pngPath, out, fs::copy_options::overwrite_existing, ec);
      if (ec) return fail("cannot copy '" + job.pngPath + "' to '" + out.string() + "': " + ec.message());
      continue;
    }
    Image image;
    // Saving is tried only after a successful load, so error holds the message of the step that
    // failed. The first failure ends the run, and pictures already written stay.
    if (!loadPng(job.pngPath, image, error) || !saveJpg(out.string(), image, error)) return fail(error);
  }
  return 0;
}
