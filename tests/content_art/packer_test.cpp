// The atlas tool's own parts: packing with edge padding, colour bleeding, SVG headers and
// the rasteriser call. Faults here show up as seams or missing sprites in every atlas.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "atlas_packer.h"
#include "svg_source.h"

namespace fs = std::filesystem;
using namespace sr::atlas;

namespace {

// Builds a one-colour sprite, pixel by pixel in RGBA order, so the expected padding colour is
// known beforehand.
Sprite solid(const std::string& name, int w, int h, std::array<std::uint8_t, 4> colour) {
  Sprite s;
  s.name = name;
  s.image.width = w;
  s.image.height = h;
  for (int i = 0; i < w * h; ++i) s.image.rgba.insert(s.image.rgba.end(), colour.begin(), colour.end());
  return s;
}

// Returns a copy of the pixel, because comparing the raw pointers would compare addresses and not
// colours.
std::array<std::uint8_t, 4> at(const Image& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(AtlasPacker, PaddingRepeatsEachSpritesEdgeAndNeverTouchesANeighbour) {
  Sprite a = solid("red", 10, 6, {255, 0, 0, 255});
  // Changes only the green channel, which makes the corner 255, 200, 0 and tells it apart from the
  // rest of the red sprite.
  a.image.pixel(0, 0)[1] = 200;  // a marked corner must be copied into the corner padding
  const std::vector<Sprite> sprites = {a, solid("blue", 7, 9, {0, 0, 255, 255}), solid("green", 5, 5, {0, 255, 0, 255})};
  const PackResult r = pack(sprites, 64, 2);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.atlas.regions.size(), 3u);
  // Regions come back in the order the sprites went in, wherever they were placed; the lookups by
  // index here and below depend on it.
  for (std::size_t i = 0; i < 3; ++i) {
    const Region& g = r.atlas.regions[i];
    EXPECT_EQ(g.name, sprites[i].name);
    EXPECT_EQ(g.w, sprites[i].image.width);
    EXPECT_EQ(g.h, sprites[i].image.height);
    // These stop the test early, since the padding reads below would otherwise leave the image.
    ASSERT_GE(g.x, 2);
    ASSERT_GE(g.y, 2);
    ASSERT_LE(g.x + g.w + 2, r.atlas.image.width);
    ASSERT_LE(g.y + g.h + 2, r.atlas.image.height);
    const auto edge = at(sprites[i].image, sprites[i].image.width - 1, sprites[i].image.height - 1);
    // Every padding pixel to the right of and below the region repeats the nearest edge pixel.
    for (int d = 1; d <= 2; ++d) {
      EXPECT_EQ(at(r.atlas.image, g.x + g.w - 1 + d, g.y + g.h - 1), edge) << g.name;
      EXPECT_EQ(at(r.atlas.image, g.x + g.w - 1, g.y + g.h - 1 + d), edge) << g.name;
    }
    for (std::size_t j = i + 1; j < 3; ++j) {
      const Region& o = r.atlas.regions[j];
      // Each region keeps 2 pixels of padding of its own, so the gap between two of them is at
      // least 4.
      const bool apart = g.x + g.w + 2 <= o.x - 2 || o.x + o.w + 2 <= g.x - 2 || g.y + g.h + 2 <= o.y - 2 ||
                         o.y + o.h + 2 <= g.y - 2;
      EXPECT_TRUE(apart) << g.name << " and " << o.name << " share padding";
    }
  }
  const Region& red = r.atlas.regions[0];
  // Two pixels out diagonally is the far corner of the padding, which must carry the marked corner
  // pixel and not plain red.
  EXPECT_EQ(at(r.atlas.image, red.x - 2, red.y - 2), (std::array<std::uint8_t, 4>{255, 200, 0, 255}));
}

// Filtering mixes in the colour of transparent neighbours as well, so leaving them black would
// draw a dark fringe around the sprite.
TEST(AtlasPacker, TransparentPixelsTakeTheirNeighboursColourButStayTransparent) {
  Sprite s = solid("dot", 5, 5, {0, 0, 0, 0});
  std::uint8_t* centre = s.image.pixel(2, 2);
  centre[0] = 250, centre[1] = 120, centre[2] = 10, centre[3] = 255;
  const PackResult r = pack({s}, 64, 2);
  ASSERT_TRUE(r.ok) << r.error;
  const Region& g = r.atlas.regions[0];
  // Two corners, a direct neighbour and a padding pixel: the one opaque pixel's colour must reach
  // them all while their alpha stays 0.
  for (auto [x, y] : {std::pair{0, 0}, {4, 4}, {1, 2}, {-2, -2}}) {
    EXPECT_EQ(at(r.atlas.image, g.x + x, g.y + y), (std::array<std::uint8_t, 4>{250, 120, 10, 0})) << x << "," << y;
  }
}

TEST(AtlasPacker, RefusesWhatCannotFitWithAClearReason) {
  // The banner would fit a 2048 page by itself but not with padding on both sides. The error has
  // to name it and not the small sprite that fits.
  PackResult tooBig = pack({solid("small", 4, 4, {1, 1, 1, 255}), solid("banner", 2047, 10, {1, 1, 1, 255})});
  EXPECT_FALSE(tooBig.ok);
  EXPECT_NE(tooBig.error.find("'banner'"), std::string::npos) << tooBig.error;
  EXPECT_NE(tooBig.error.find("2048x2048"), std::string::npos) << tooBig.error;

  std::vector<Sprite> crowd;
  // With padding each tile takes 32x32, so a 64x64 page holds four. Every tile fits alone; only
  // the fifth makes the set too much.
  for (int i = 0; i < 5; ++i) crowd.push_back(solid("tile" + std::to_string(i), 28, 28, {1, 1, 1, 255}));
  PackResult full = pack(crowd, 64, 2);
  EXPECT_FALSE(full.ok);
  EXPECT_NE(full.error.find("do not fit"), std::string::npos) << full.error;

  // Nothing to pack is an error too, not an empty page.
  EXPECT_FALSE(pack({}).ok);
}

TEST(AtlasPacker, ChoosesTheSmallestPageThatHoldsEverything) {
  // 60 pixels plus 2 of padding on each side fill 64 exactly, so one pixel of waste would already
  // force a larger page.
  const PackResult r = pack({solid("a", 60, 60, {9, 9, 9, 255})}, 2048, 2);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.atlas.image.width, 64);
  EXPECT_EQ(r.atlas.image.height, 64);
}

TEST(AtlasPacker, PacksTightlyInAnySizeNotJustPowersOfTwo) {
  std::vector<Sprite> strip;
  // Widths run from 96 to 156, or 100 to 160 with padding, all 64 high: 910 * 64 = 58240 pixels.
  for (int i = 0; i < 7; ++i) strip.push_back(solid("s" + std::to_string(i), 96 + 10 * i, 60, {9, 9, 9, 255}));
  const PackResult r = pack(strip, 2048, 2);
  ASSERT_TRUE(r.ok) << r.error;
  long long padded = 0;
  for (const Sprite& s : strip) padded += (s.image.width + 4LL) * (s.image.height + 4LL);
  const long long page = static_cast<long long>(r.atlas.image.width) * r.atlas.image.height;
  // Allows 15 percent of slack, here a page of up to 66976 pixels, which a page rounded up to
  // powers of two would exceed.
  EXPECT_LE(page, padded * 23 / 20) << r.atlas.image.width << "x" << r.atlas.image.height;
  EXPECT_EQ(r.atlas.image.width % kPageStep, 0);
  EXPECT_EQ(r.atlas.image.height % kPageStep, 0);
}

TEST(SvgHeader, ReadsThePivotFromTheRootElementOnly) {
  struct Case {
    const char* svg;
    bool ok;
    float x, y;
  };
  // A pivot on a child element is ignored and the root falls back to the middle, 0.5 0.5. Values
  // above 1, too few or too many numbers, words and a root that is not svg are refused.
  const Case cases[] = {
      {R"(<svg width="10" height="10" data-pivot="0.5 0"><g/></svg>)", true, 0.5f, 0.f},
      {R"(<?xml version="1.0"?><svg data-pivot=" 0.25  1 " width="4">)", true, 0.25f, 1.f},
      {R"(<svg width="10" height="10"><g data-pivot="0 0"/></svg>)", true, 0.5f, 0.5f},
      {R"(<svg data-pivot="1.5 0">)", false, 0, 0},
      {R"(<svg data-pivot="0.5">)", false, 0, 0},
      {R"(<svg data-pivot="left bottom">)", false, 0, 0},
      {R"(<svg data-pivot="0 0 0">)", false, 0, 0},
      {R"(<html></html>)", false, 0, 0},
  };
  for (const Case& c : cases) {
    SvgHeader h;
    std::string error;
    EXPECT_EQ(readSvgHeader(c.svg, h, error), c.ok) << c.svg;
    if (c.ok) {
      EXPECT_FLOAT_EQ(h.pivotX, c.x) << c.svg;
      EXPECT_FLOAT_EQ(h.pivotY, c.y) << c.svg;
    } else {
      EXPECT_FALSE(error.empty()) << c.svg;
    }
  }
}

TEST(SvgRaster, FileNamesAreArgumentsNotShellAndFailuresLeaveNoStalePng) {
  const sr::TempDir dir("svg-raster");
  // If this name ever passed through a shell, the part after the semicolon would run and create a
  // file called INJECTED.
  const fs::path odd = dir / "a b;touch INJECTED $(x).svg";
  std::ofstream(odd) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="7"><rect width="12" height="7" fill="#f80"/></svg>)";
  const fs::path broken = dir / "broken.svg";
  std::ofstream(broken) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\"";

  std::string error;
  ASSERT_TRUE(rasterise({{odd.string(), (dir / "odd.png").string()}}, 2, error)) << error;
  Image img;
  ASSERT_TRUE(loadPng((dir / "odd.png").string(), img, error)) << error;
  EXPECT_EQ(img.width, 12);
  EXPECT_EQ(img.height, 7);
  // Looks in both the temporary folder and the working directory, as a stray command could have
  // run in either.
  EXPECT_FALSE(fs::exists(dir / "INJECTED"));
  EXPECT_FALSE(fs::exists("INJECTED"));

  error.clear();
  EXPECT_FALSE(rasterise({{broken.string(), (dir / "broken.png").string()}}, 2, error));
  // The message must name the drawing at fault, since one call can take several.
  EXPECT_NE(error.find("broken.svg"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "broken.png"));
}

// An empty name is refused as well, and so are dots and slashes, which keeps path steps out of
// sprite names.
TEST(SpriteName, OnlyLowerCaseLettersDigitsAndUnderscore) {
  EXPECT_TRUE(isValidSpriteName("bus2_body"));
  for (const char* bad : {"", "Bus", "a-b", "a b", "../x", "a.svg"}) EXPECT_FALSE(isValidSpriteName(bad)) << bad;
}
