#pragma once
// SVG sprite sources: what the root element says about a sprite, and turning it into pixels.
#include <string>
#include <vector>

namespace sr::atlas {

struct SvgHeader {
  float pivotX = 0.5f;  // from data-pivot="x y" on the root <svg>; 0..1 from the bottom-left
  float pivotY = 0.5f;
};

// Fails on a file without an <svg> root or with a malformed or out-of-range data-pivot.
bool readSvgHeader(const std::string& svgText, SvgHeader& out, std::string& error);

// A sprite name is the file's stem: lower-case letters, digits and '_' only.
bool isValidSpriteName(const std::string& name);

struct RasterJob {
  std::string svgPath;
  std::string pngPath;
};

// Writes a fontconfig file that knows only the fonts in `fontsDir` (its cache kept in
// `cacheDir`), so text in the art is drawn with the game's own font on every machine.
bool writeFontConfig(const std::string& fontsDir, const std::string& cacheDir, const std::string& confPath,
                     std::string& error);

// Runs rsvg-convert on each job (several at once) with an argument vector, never a shell,
// so file names cannot change the command. With `fontConfig` set, rsvg-convert reads fonts
// through that file only. Returns false with every failure in `error`.
bool rasterise(const std::vector<RasterJob>& jobs, int parallel, std::string& error,
               const std::string& fontConfig = "");

}  // namespace sr::atlas
