#pragma once
// Packs sprite images into one atlas page with padding that repeats each sprite's edge,
// so bilinear filtering at a region's border never samples a neighbour or black.
#include <string>
#include <vector>

#include "image_file.h"

namespace sr::atlas {

inline constexpr int kMaxAtlasSize = 2048;
inline constexpr int kPadding = 2;
inline constexpr int kPageStep = 4;  // page sides are multiples of this many pixels

struct Sprite {
  std::string name;
  Image image;
  float pivotX = 0.5f;  // 0..1 from the left
  float pivotY = 0.5f;  // 0..1 from the bottom
};

struct Region {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // pixels, from the atlas's top-left; padding excluded
  float pivotX = 0.5f, pivotY = 0.5f;
};

struct Atlas {
  Image image;
  std::vector<Region> regions;  // in the order the sprites were given
};

struct PackResult {
  bool ok = false;
  std::string error;  // set when !ok: which sprite and why
  Atlas atlas;
};

// Picks the page of least area (sides multiples of kPageStep, up to maxSize) that holds every
// sprite.
PackResult pack(const std::vector<Sprite>& sprites, int maxSize = kMaxAtlasSize, int padding = kPadding);

// Gives fully transparent pixels the colour of their opaque neighbours (alpha stays 0),
// so filtering fades an outline into transparency instead of into a dark fringe.
void bleedColour(Image& image, int passes);

}  // namespace sr::atlas
