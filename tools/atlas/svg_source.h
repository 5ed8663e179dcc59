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

// Runs rsvg-convert on each job (several at once) with an argument vector, never a shell,
// so file names cannot change the command. Returns false with every failure in `error`.
bool rasterise(const std::vector<RasterJob>& jobs, int parallel, std::string& error);

}  // namespace sr::atlas
