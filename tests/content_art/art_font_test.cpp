// Text in the art is drawn with the game's own font and no other, so a picture comes out the
// same on every build machine: rsvg-convert, steered by the atlas tool's font configuration,
// must draw a line exactly as wide as SDL_ttf draws it with the bundled font.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BuiltAssets.h"
#include "TempDir.h"
#include "svg_source.h"
#include "image_file.h"

namespace fs = std::filesystem;
using namespace sr::atlas;

namespace {

fs::path fontsDir() { return sr::test::BuiltAssets() / "fonts"; }

// Leftmost and rightmost columns with clearly visible ink.
int inkWidth(const Image& img) {
  int left = img.width, right = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixel(x, y)[3] > 128) left = std::min(left, x), right = std::max(right, x);
  return right < left ? 0 : right - left + 1;
}

int ttfInkWidth(const fs::path& font, int size, const char* text) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return -1;
  TTF_Font* f = TTF_OpenFont(font.c_str(), size);
  if (!f) return -1;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, SDL_Color{0, 0, 0, 255});
  TTF_CloseFont(f);
  if (!s) return -1;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return -1;
  Image img;
  img.width = rgba->w;
  img.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    img.rgba.insert(img.rgba.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return inkWidth(img);
}

}  // namespace

TEST(ArtText, IsDrawnWithTheBundledFontWhateverFamilyItNames) {
  const fs::path font = fontsDir() / "wqy-microhei.ttc";
  ASSERT_TRUE(fs::exists(font)) << font;
  const sr::TempDir dir("art-font");
  const std::string conf = (dir / "fonts.conf").string();
  std::string error;
  ASSERT_TRUE(writeFontConfig(fontsDir().string(), (dir / "cache").string(), conf, error)) << error;

  const int expected = ttfInkWidth(font, 40, "Sunny Road");
  ASSERT_GT(expected, 100) << TTF_GetError();
  // The game's family, and one many machines have but the game does not bring.
  for (const char* family : {"WenQuanYi Micro Hei", "DejaVu Serif"}) {
    const fs::path svg = dir / "line.svg", png = dir / "line.png";
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"80\"><text x=\"10\" "
                          "y=\"55\" font-family=\"" << family << "\" font-size=\"40\">Sunny Road</text></svg>";
    ASSERT_TRUE(rasterise({{svg.string(), png.string()}}, 1, error, conf)) << error;
    Image img;
    ASSERT_TRUE(loadPng(png.string(), img, error)) << error;
    EXPECT_NEAR(inkWidth(img), expected, 2) << family << ": ink width in px against the bundled font's";
  }
}
