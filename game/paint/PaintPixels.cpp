/*
 * Does the pixel work of painting on raw RGBA bytes, four to a pixel. Over, Stamp and StampWipe
 * draw into a layer or canvas the caller owns, clipping whatever hangs past its edges; the other
 * image functions build discs, tiles and turned or scaled copies, or recolour a buffer in place.
 * In Stamp and StampWipe the canvas alpha serves as a mask: where it is 0 nothing is painted, and
 * they leave it unchanged. Their opacity comes from a BlendWeights table filled beforehand by Set.
 */
#include "game/paint/PaintPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sr::paint {

// Tabulates the blend weight for each source alpha, capped at 1: with strength 1/128, alpha 64
// gives 0.5 and alpha 128 or more gives 1. The same strength again keeps the table as it is.
void BlendWeights::Set(float strength) {
    if (strength == m_strength) return;
    m_strength = strength;
    for (int a = 0; a < 256; ++a) m_w[size_t(a)] = std::min(1.f, float(a) * strength);
}

namespace {

// The columns of an image row that land on the canvas, as [j0, j1).
inline bool ClipColumns(int left, int imgWidth, int canvasWidth, int& j0, int& j1) {
    // left may be negative: at left -3 the first three columns are skipped; at left 95 on a canvas
    // 100 wide, a 10-wide image keeps columns 0 to 4. False means nothing overlaps.
    j0 = std::max(0, -left);
    j1 = std::min(imgWidth, canvasWidth - left);
    return j0 < j1;
}

// Truncates, not rounds: from 10 toward 20 at weight 0.25 gives 12.
inline uint8_t Blend(uint8_t c, float t, float w) { return uint8_t(int(float(c) + (t - float(c)) * w)); }

}  // namespace

// Straight-alpha compositing; the division by out undoes the alpha weighting. White at alpha 51
// over opaque black gives a = 0.2, out = 1 and colour 51, still opaque. Where both are clear it
// returns before dividing by 0.
void OverPixel(uint8_t* under, const uint8_t* over) {
    const float a = over[3] / 255.f, b = under[3] / 255.f;
    const float out = a + b * (1 - a);
    if (out <= 0) return;
    for (int c = 0; c < 3; ++c) under[c] = uint8_t(std::lround((over[c] * a + under[c] * b * (1 - a)) / out));
    under[3] = uint8_t(std::lround(out * 255));
}

void Over(Image layer, ConstImage img, int left, int bottom) {
    int j0, j1;
    if (!layer.pixels || !img.pixels || !ClipColumns(left, img.width, layer.width, j0, j1)) return;
    // Rows are clipped like the columns; an image wholly above or below the layer leaves i1 no
    // greater than i0 and the loop doesn't run.
    const int i0 = std::max(0, -bottom), i1 = std::min(img.height, layer.height - bottom);
    for (int i = i0; i < i1; ++i) {
        const uint8_t* src = img.pixels + (size_t(i) * size_t(img.width) + size_t(j0)) * 4;
        uint8_t* dst = layer.pixels + (size_t(bottom + i) * size_t(layer.width) + size_t(left + j0)) * 4;
        for (int j = j0; j < j1; ++j, src += 4, dst += 4)
            if (src[3]) OverPixel(dst, src);
    }
}

void Stamp(Image canvas, ConstImage img, int left, int bottom, const BlendWeights& weights, float brightness) {
    int j0, j1;
    if (!canvas.pixels || !img.pixels || !ClipColumns(left, img.width, canvas.width, j0, j1)) return;
    const int i0 = std::max(0, -bottom), i1 = std::min(img.height, canvas.height - bottom);
    const bool plain = brightness == 1.f;
    for (int i = i0; i < i1; ++i) {
        const uint8_t* src = img.pixels + (size_t(i) * size_t(img.width) + size_t(j0)) * 4;
        uint8_t* dst = canvas.pixels + (size_t(bottom + i) * size_t(canvas.width) + size_t(left + j0)) * 4;
        for (int j = j0; j < j1; ++j, src += 4, dst += 4) {
            const uint8_t a = src[3];
            if (a == 0 || dst[3] == 0) continue;
            const float w = weights[a];
            if (plain && w >= 1.f) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            } else if (plain) {
                dst[0] = Blend(dst[0], float(src[0]), w);
                dst[1] = Blend(dst[1], float(src[1]), w);
                dst[2] = Blend(dst[2], float(src[2]), w);
            } else {
                dst[0] = Blend(dst[0], brightness * float(src[0]), w);
                dst[1] = Blend(dst[1], brightness * float(src[1]), w);
                dst[2] = Blend(dst[2], brightness * float(src[2]), w);
            }
        }
    }
}

void StampWipe(Image canvas, ConstImage disc, ConstImage pattern, int left, int bottom, Color32 color,
               const BlendWeights& weights) {
    int j0, j1;
    // The pattern is read at the canvas's own offset, so it must have exactly the canvas's size.
    if (!canvas.pixels || !disc.pixels || !pattern.pixels || pattern.width != canvas.width ||
        pattern.height != canvas.height || !ClipColumns(left, disc.width, canvas.width, j0, j1))
        return;
    const int i0 = std::max(0, -bottom), i1 = std::min(disc.height, canvas.height - bottom);
    const float t[3] = {float(color.r), float(color.g), float(color.b)};
    for (int i = i0; i < i1; ++i) {
        const size_t row = size_t(bottom + i) * size_t(canvas.width);
        const uint8_t* src = disc.pixels + (size_t(i) * size_t(disc.width) + size_t(j0)) * 4;
        uint8_t* dst = canvas.pixels + (row + size_t(left + j0)) * 4;
        const uint8_t* pat = pattern.pixels + (row + size_t(left + j0)) * 4;
        for (int j = j0; j < j1; ++j, src += 4, dst += 4, pat += 4) {
            if (src[3] == 0 || dst[3] == 0) continue;
            // The disc gives just the shape; the weight comes from the pattern's alpha at this
            // canvas pixel, so overlapping stamps show one pattern that stays in place.
            const float w = weights[pat[3]];
            if (w <= 0.f) continue;
            for (int ch = 0; ch < 3; ++ch) dst[ch] = Blend(dst[ch], t[ch], w);
        }
    }
}

std::vector<uint8_t> Disc(int radius, Color32 inside) {
    const int r = std::max(radius, 0), size = 2 * r;
    std::vector<uint8_t> out(size_t(size) * size_t(size) * 4, 0);
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            // The centre is pixel (r, r) and the edge is left out: radius 2 makes a 4 by 4 image
            // with row 0 and column 0 clear and the other nine pixels filled.
            if ((j - r) * (j - r) + (i - r) * (i - r) >= r * r) continue;
            uint8_t* p = &out[(size_t(i) * size_t(size) + size_t(j)) * 4];
            p[0] = inside.r;
            p[1] = inside.g;
            p[2] = inside.b;
            p[3] = inside.a;
        }
    return out;
}

void Recolor(std::span<uint8_t> pixels, Color32 color) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
    }
}

std::vector<uint8_t> Tile(ConstImage tile, int width, int height) {
    std::vector<uint8_t> out(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 0);
    if (!tile.pixels || tile.width <= 0 || tile.height <= 0) return out;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = tile.pixels + size_t(y % tile.height) * size_t(tile.width) * 4;
        uint8_t* dst = &out[size_t(y) * size_t(width) * 4];
        for (int x = 0; x < width; ++x) std::memcpy(dst + size_t(x) * 4, row + size_t(x % tile.width) * 4, 4);
    }
    return out;
}

PixelsData Rotate(ConstImage src, float angle) {
    const int width = src.width, height = src.height;
    if (!src.pixels || width <= 0 || height <= 0) return {};
    const float c = std::cos(angle), s = std::sin(angle);
    const float a = float(width - 1), b = float(height - 1);
    auto rot = [&](float x, float y) { return Vec2{x * c + y * s, y * c - x * s}; };
    const Vec2 c1 = rot(-a / 2, b / 2), c2 = rot(a / 2, b / 2), c3 = rot(-a / 2, -b / 2), c4 = rot(a / 2, -b / 2);
    // Which diagonal is wider depends on the angle, so both are measured and the larger wins. The
    // box spans pixel centres: 101 by 51 at angle 0 comes out 100 by 50.
    const int W = int(std::ceil(std::max(std::fabs(c4.x - c1.x), std::fabs(c3.x - c2.x))));
    const int H = int(std::ceil(std::max(std::fabs(c4.y - c1.y), std::fabs(c3.y - c2.y))));
    PixelsData out(std::vector<uint8_t>(size_t(std::max(W, 0)) * size_t(std::max(H, 0)) * 4, 0), W, H);
    const float halfW = float(W) / 2, halfH = float(H) / 2, srcHalfW = float(width) / 2, srcHalfH = float(height) / 2;
    auto at = [&](int x, int y) { return src.pixels + (size_t(y) * size_t(width) + size_t(x)) * 4; };
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            const float dj = float(j) - halfW, di = float(i) - halfH;
            // Each output pixel is turned back into the source, so the result has no holes; one
            // that lands outside stays clear.
            const float sx = srcHalfW + dj * c + di * s;
            const float sy = srcHalfH - dj * s + di * c;
            if (sy >= float(height) || sx < 0 || sx >= float(width) || sy < 0) continue;
            const float fx = sx - std::floor(sx), fy = sy - std::floor(sy);
            // ceil can step one past the edge: at width 10 and sx 9.5 it gives 10, held to column
            // 9.
            const int x0 = std::clamp(int(std::floor(sx)), 0, width - 1), x1 = std::clamp(int(std::ceil(sx)), 0, width - 1);
            const int y0 = std::clamp(int(std::floor(sy)), 0, height - 1), y1 = std::clamp(int(std::ceil(sy)), 0, height - 1);
            const uint8_t *p01 = at(x0, y1), *p11 = at(x1, y1), *p00 = at(x0, y0), *p10 = at(x1, y0);
            uint8_t* d = &out.Pixels[(size_t(i) * size_t(W) + size_t(j)) * 4];
            for (int ch = 0; ch < 4; ++ch)
                d[ch] = uint8_t(int((1 - fx) * fy * float(p01[ch]) + fx * fy * float(p11[ch]) +
                                    (1 - fx) * (1 - fy) * float(p00[ch]) + fx * (1 - fy) * float(p10[ch])));
        }
    return out;
}

PixelsData Scale(ConstImage src, float rate) {
    const int width = src.width, height = src.height;
    if (!src.pixels || width <= 0 || height <= 0 || !(rate > 0)) return {};
    const int W = int(std::ceil(float(width) * rate)), H = int(std::ceil(float(height) * rate));
    PixelsData out(std::vector<uint8_t>(size_t(W) * size_t(H) * 4, 0), W, H);
    for (int i = 0; i < H; ++i) {
        // Picks one source row by rounding up, without blending: at rate 0.5 output row 3 reads
        // row 6; at rate 2 with height 10, row 19 gives 9.5, then 10, held to 9.
        const int y = std::clamp(int(std::ceil(float(i) / rate)), 0, height - 1);
        for (int k = 0; k < W; ++k) {
            const int x = std::clamp(int(std::ceil(float(k) / rate)), 0, width - 1);
            std::memcpy(&out.Pixels[(size_t(i) * size_t(W) + size_t(k)) * 4],
                        src.pixels + (size_t(y) * size_t(width) + size_t(x)) * 4, 4);
        }
    }
    return out;
}

}  // namespace sr::paint
