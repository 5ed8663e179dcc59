#pragma once
// The pixel rules every paint tool shares, on plain byte images (4 bytes a pixel, R, G, B, A,
// row 0 at the bottom):
//   - paint lands only on canvas pixels whose alpha is not 0, and never writes alpha;
//   - each of R, G, B becomes c + (t - c) * min(1, a * strength), truncated, where a is the
//     weight's alpha (the brush pixel's, or the wipe pattern's) and t the target;
//   - an image pixel (j, i) placed at (left, bottom) lands on (left + j, bottom + i); what
//     falls outside the canvas is skipped, never wrapped.
// Nothing here allocates except the functions that return a new image.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "game/paint/PixelsData.h"

namespace sr::paint {

struct Image {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
};
struct ConstImage {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    ConstImage() = default;
    ConstImage(const uint8_t* p, int w, int h) : pixels(p), width(w), height(h) {}
    ConstImage(const PixelsData& d) : pixels(d.Pixels.data()), width(d.Width), height(d.Height) {}  // NOLINT
};

// min(1, a * strength) for every alpha, worked out once per strength.
class BlendWeights {
public:
    explicit BlendWeights(float strength = 0.004f) { Set(strength); }
    void Set(float strength);
    float strength() const { return m_strength; }
    float operator[](uint8_t a) const { return m_w[a]; }

private:
    float m_strength = -1;
    std::array<float, 256> m_w{};
};

// Blends `img` into `canvas` with its lower-left corner at (left, bottom); the target of each
// channel is the image pixel's channel times `brightness`.
void Stamp(Image canvas, ConstImage img, int left, int bottom, const BlendWeights& weights, float brightness = 1.f);
// One straight-alpha pixel laid over another, alpha included.
void OverPixel(uint8_t* under, const uint8_t* over);
// Lays `img` over `layer` (both straight alpha) with its lower-left corner at (left, bottom),
// alpha included: for layers shown above the paint, such as the stickers.
void Over(Image layer, ConstImage img, int left, int bottom);
// The wipe stamp: inside the disc's opaque pixels, moves the canvas toward `color` weighted by
// the alpha of `pattern` (a canvas-sized image) at the same canvas pixel.
void StampWipe(Image canvas, ConstImage disc, ConstImage pattern, int left, int bottom, Color32 color,
               const BlendWeights& weights);

// A 2r x 2r disc: (j - r)^2 + (i - r)^2 < r^2 inside, taking `inside`; everything else 0.
std::vector<uint8_t> Disc(int radius, Color32 inside);
// R, G, B of every pixel become the colour's; alpha stays.
void Recolor(std::span<uint8_t> pixels, Color32 color);
// A canvas-sized image of `tile` repeated from the bottom-left corner.
std::vector<uint8_t> Tile(ConstImage tile, int width, int height);

// Rotated by `angle` radians with bilinear sampling; at angle 0 one pixel smaller each way.
PixelsData Rotate(ConstImage src, float angle);
// Nearest-above sampling to ceil(size * rate).
PixelsData Scale(ConstImage src, float rate);

// The stamp points of a line from `start` to `end` (truncated toward zero): every (s + 1)-th
// point of the Bresenham walk counting the start as the first, s = brushSize / 2.
template <class StampAt>
void WalkLine(Vec2 start, Vec2 end, int brushSize, StampAt&& stampAt) {
    const int x0 = int(start.x), y0 = int(start.y), x1 = int(end.x), y1 = int(end.y);
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const int s = brushSize / 2;
    int err = dx - dy, n = 0, x = x0, y = y0;
    for (;;) {
        if (++n > s) {
            stampAt(x, y);
            n = 0;
        }
        if (x == x1 && y == y1) return;
        const int e = 2 * err;
        if (e > -dy) {
            err -= dy;
            x += sx;
        }
        if (e < dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace sr::paint
