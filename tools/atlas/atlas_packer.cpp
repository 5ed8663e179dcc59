/*
 * Lays sprites out on one page with stb_rect_pack and copies their pixels there. pack first checks
 * each sprite, then tries a range of page widths through tryPack and keeps the best page size. It
 * packs once more at that size, because the rectangles hold only the latest attempt's positions.
 * Only then does it bleed a copy of each image and blit it with its padding. Each rectangle's id
 * is its sprite's index, which ties a position back to its pixels, name and pivot.
 */
#include "atlas_packer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <stb_rect_pack.h>

namespace sr::atlas {

// Colour grows outwards by one pixel a pass: a transparent pixel touching a known one takes the
// mean of its known neighbours, so 3 passes reach 3 pixels from the outline.
void bleedColour(Image& image, int passes) {
  const int w = image.width, h = image.height;
  std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) known[i] = image.rgba[i * 4 + 3] != 0;
  // Pixels filled in this pass go into `next`, not `known`; otherwise colour would run along the
  // scan direction within a single pass.
  std::vector<std::uint8_t> next = known;
  for (int pass = 0; pass < passes; ++pass) {
    bool changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (known[y * w + x]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[ny * w + nx]) continue;
            const std::uint8_t* p = image.pixel(nx, ny);
            r += p[0], g += p[1], b += p[2], ++n;
          }
        }
        if (n == 0) continue;
        std::uint8_t* p = image.pixel(x, y);
        p[0] = static_cast<std::uint8_t>(r / n);
        p[1] = static_cast<std::uint8_t>(g / n);
        p[2] = static_cast<std::uint8_t>(b / n);
        next[y * w + x] = 1;
        changed = true;
      }
    }
    // Nothing changes once each pixel is known, or when the image is wholly transparent and has no
    // colour to spread.
    if (!changed) break;
    known = next;
  }
}

namespace {

// Copies the sprite into the page at (x, y) and repeats its outermost pixels into the padding.
void blit(const Image& src, Image& page, int x, int y, int padding) {
  // With padding 2 and a width of 10, px runs from -2 to 11: -2 and -1 read column 0, 10 and 11
  // read column 9. There is no bounds check here, so the caller must leave that room around (x,
  // y).
  for (int py = -padding; py < src.height + padding; ++py) {
    const int sy = std::clamp(py, 0, src.height - 1);
    for (int px = -padding; px < src.width + padding; ++px) {
      const int sx = std::clamp(px, 0, src.width - 1);
      std::memcpy(page.pixel(x + px, y + py), src.pixel(sx, sy), 4);
    }
  }
}

// True only when all rectangles fit; their x and y are overwritten by each call.
bool tryPack(std::vector<stbrp_rect>& rects, int w, int h) {
  // One node per pixel of width lets stb_rect_pack place at exact pixels; with fewer it may round
  // widths up.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(w));
  stbrp_context ctx;
  stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
  for (auto& r : rects) r.was_packed = 0;
  return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

PackResult pack(const std::vector<Sprite>& sprites, int maxSize, int padding) {
  PackResult result;
  if (sprites.empty()) {
    result.error = "no sprites to pack";
    return result;
  }
  std::vector<stbrp_rect> rects(sprites.size());
  long long area = 0;
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    if (s.image.width <= 0 || s.image.height <= 0 ||
        s.image.rgba.size() != static_cast<std::size_t>(s.image.width) * s.image.height * 4) {
      result.error = "sprite '" + s.name + "' has no pixels";
      return result;
    }
    // Padding counts on both sides: with padding 2 and a limit of 2048, a sprite 2044 px wide
    // still fits and one of 2045 does not.
    const int pw = s.image.width + 2 * padding, ph = s.image.height + 2 * padding;
    if (pw > maxSize || ph > maxSize) {
      result.error = "sprite '" + s.name + "' is " + std::to_string(s.image.width) + "x" +
                     std::to_string(s.image.height) + " px; with padding it cannot fit in a " +
                     std::to_string(maxSize) + "x" + std::to_string(maxSize) + " atlas";
      return result;
    }
    if (s.pivotX < 0.f || s.pivotX > 1.f || s.pivotY < 0.f || s.pivotY > 1.f) {
      result.error = "sprite '" + s.name + "' has a pivot outside 0..1";
      return result;
    }
    rects[i].id = static_cast<int>(i);
    rects[i].w = pw;
    rects[i].h = ph;
    area += static_cast<long long>(pw) * ph;
  }

  // Every page width from the widest sprite up to the limit, in steps of kPageStep; for each,
  // the height the packing really uses. The smallest area wins, then the squarer page. The
  // renderer takes any size, so nothing is rounded up to a power of two.
  int widest = 0;
  for (const stbrp_rect& r : rects) widest = std::max(widest, static_cast<int>(r.w));
  // Rounds up to a multiple of kPageStep: 101 becomes 104, and 104 stays 104.
  const auto roundUp = [](long long v) { return static_cast<int>((v + kPageStep - 1) / kPageStep * kPageStep); };
  int pageW = 0, pageH = 0;
  long long bestArea = 0;
  // A page narrower than area / maxSize could not hold the sprites even at full height, so the
  // search skips those widths. An area of 1,000,000 with a limit of 2048 starts at 488 unless a
  // sprite is wider.
  for (int w = std::max(roundUp(widest), roundUp(area / maxSize)); w <= maxSize; w += kPageStep) {
    if (!tryPack(rects, w, maxSize)) continue;
    int used = 0;
    for (const stbrp_rect& r : rects) used = std::max(used, static_cast<int>(r.y + r.h));
    const int h = std::min(roundUp(used), maxSize);
    const long long a = static_cast<long long>(w) * h;
    // On equal area, 256x256 beats 128x512 because its sides differ by 0 instead of 384. A full
    // tie keeps the earlier, narrower page.
    if (pageW == 0 || a < bestArea || (a == bestArea && std::abs(w - h) < std::abs(pageW - pageH)))
      pageW = w, pageH = h, bestArea = a;
  }
  if (pageW != 0 && !tryPack(rects, pageW, pageH)) {
    // Same width, same skyline: the lower ceiling cannot change where anything went.
    result.error = "packing is not repeatable at " + std::to_string(pageW) + "x" + std::to_string(pageH);
    return result;
  }
  if (pageW == 0) {
    result.error = std::to_string(sprites.size()) + " sprites do not fit together in a " + std::to_string(maxSize) +
                   "x" + std::to_string(maxSize) + " atlas; split the folder";
    return result;
  }

  Atlas& atlas = result.atlas;
  atlas.image.width = pageW;
  atlas.image.height = pageH;
  // Space that no sprite or padding covers stays transparent black.
  atlas.image.rgba.assign(static_cast<std::size_t>(pageW) * pageH * 4, 0);
  atlas.regions.resize(sprites.size());
  for (const stbrp_rect& r : rects) {
    Image img = sprites[r.id].image;
    // Must come before blit, so that the padding repeats the bled colours and not the original
    // ones of transparent edge pixels.
    bleedColour(img, padding + 2);
    // The rectangle includes the padding, the region does not: a rectangle at (0, 0) with padding
    // 2 gives a region at (2, 2).
    const int x = r.x + padding, y = r.y + padding;
    blit(img, atlas.image, x, y, padding);
    Region& region = atlas.regions[r.id];
    region = {sprites[r.id].name, x, y, img.width, img.height, sprites[r.id].pivotX, sprites[r.id].pivotY};
  }
  result.ok = true;
  return result;
}

}  // namespace sr::atlas
