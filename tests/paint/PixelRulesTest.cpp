// The pixel rules on small canvases, byte for byte: the blend, placement and clipping, the
// disc brushes, rotation and scaling, tiling, and the stamp spacing along a line.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/paint/PaintPixels.h"

namespace sr::paint {
namespace {

// A w x h canvas of one colour; pixels listed in `holes` are fully transparent.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height, Color32 fill, std::vector<std::pair<int, int>> holes = {})
        : w(width), h(height), px(size_t(width) * size_t(height) * 4) {
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = fill.r;
            px[i + 1] = fill.g;
            px[i + 2] = fill.b;
            px[i + 3] = fill.a;
        }
        for (auto [x, y] : holes) px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = 0;
    }
    Image image() { return {px.data(), w, h}; }
    Color32 at(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Rows top first, '#' where the pixel is not the background.
    std::vector<std::string> Picture(Color32 background) const {
        std::vector<std::string> out;
        for (int y = h - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < w; ++x) row += at(x, y) == background ? '.' : '#';
            out.push_back(row);
        }
        return out;
    }
};

std::vector<uint8_t> Solid(int w, int h, Color32 c) { return Canvas(w, h, c).px; }

const BlendWeights kWeights(0.004f);

TEST(Blend, AlphaDecidesHowFarEachChannelMovesTruncated) {
    struct Case {
        uint8_t a;
        Color32 expected;
    };
    // Canvas (10, 200, 255), target (250, 0, 100): c + (t - c) * min(1, a * 0.004), truncated.
    const Case cases[] = {
        {255, {250, 0, 100, 255}}, {250, {250, 0, 100, 255}},  // 250 * 0.004 = 1: replaced
        {125, {130, 100, 177, 255}},                           // halfway: 130, 100, 177.5 -> 177
        {1, {10, 199, 254, 255}},                              // 0.004 of the way, truncated
        {0, {10, 200, 255, 255}},                              // no weight: untouched
    };
    for (const Case& c : cases) {
        Canvas canvas(1, 1, {10, 200, 255, 255});
        std::vector<uint8_t> brush{250, 0, 100, c.a};
        Stamp(canvas.image(), {brush.data(), 1, 1}, 0, 0, kWeights);
        EXPECT_EQ(canvas.at(0, 0), c.expected) << "alpha " << int(c.a);
    }
}

TEST(Blend, NeverTouchesTransparentCanvasNorAnyAlpha) {
    Canvas canvas(3, 1, {10, 20, 30, 77}, {{1, 0}});
    canvas.px[2 * 4 + 3] = 1;  // barely opaque still takes paint
    auto brush = Solid(3, 1, {200, 100, 50, 255});
    Stamp(canvas.image(), {brush.data(), 3, 1}, 0, 0, kWeights);
    EXPECT_EQ(canvas.at(0, 0), (Color32{200, 100, 50, 77}));
    EXPECT_EQ(canvas.at(1, 0), (Color32{10, 20, 30, 0}));
    EXPECT_EQ(canvas.at(2, 0), (Color32{200, 100, 50, 1}));
}

TEST(Blend, BrightnessScalesTheTargetAndNeverBrightens) {
    for (int k = 1; k <= 4; ++k) {
        const float e = float(k) * 0.075f + 0.7f;
        Canvas canvas(1, 1, {0, 0, 0, 255});
        std::vector<uint8_t> brush{200, 100, 255, 255};
        Stamp(canvas.image(), {brush.data(), 1, 1}, 0, 0, kWeights, e);
        const Color32 got = canvas.at(0, 0);
        EXPECT_EQ(got.r, uint8_t(int(e * 200.f))) << k;
        EXPECT_EQ(got.b, uint8_t(int(e * 255.f))) << k;
        EXPECT_LE(got.r, 200);
        EXPECT_LE(got.g, 100);
    }
}

TEST(Placement, StampsAreClippedAtEveryEdgeWithoutWrapping) {
    const Color32 bg{9, 9, 9, 255}, ink{255, 0, 0, 255};
    auto brush = Solid(3, 3, ink);
    struct Case {
        int left, bottom;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {-2, 1, {"#....", "#....", "#....", "....."}},  // off the left: never wraps to the row above's end
        {4, 1, {"....#", "....#", "....#", "....."}},   // off the right: never wraps to the next row
        {1, -2, {".....", ".....", ".....", ".###."}},  // below the bottom row
        {1, 3, {".###.", ".....", ".....", "....."}},   // above the top row
        {-3, 0, {".....", ".....", ".....", "....."}},  // wholly outside
        {5, 4, {".....", ".....", ".....", "....."}},
        {-100, -100, {".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        Canvas canvas(5, 4, bg);
        Stamp(canvas.image(), {brush.data(), 3, 3}, c.left, c.bottom, kWeights);
        EXPECT_EQ(canvas.Picture(bg), c.picture) << c.left << "," << c.bottom;
    }
}

TEST(Placement, ImagePixelJIGoesToLeftPlusJBottomPlusI) {
    Canvas canvas(4, 4, {0, 0, 0, 255});
    std::vector<uint8_t> brush(2 * 2 * 4, 0);
    for (int i = 0; i < 4; ++i) brush[size_t(i) * 4] = uint8_t(10 * (i + 1)), brush[size_t(i) * 4 + 3] = 255;
    Stamp(canvas.image(), {brush.data(), 2, 2}, 1, 2, kWeights);
    EXPECT_EQ(canvas.at(1, 2).r, 10);
    EXPECT_EQ(canvas.at(2, 2).r, 20);
    EXPECT_EQ(canvas.at(1, 3).r, 30);
    EXPECT_EQ(canvas.at(2, 3).r, 40);
}

TEST(Disc, RadiusFiveIsNinePixelsAcrossCentredOnTheStampPoint) {
    const Color32 bg{0, 0, 0, 255};
    auto disc = Disc(5, {255, 255, 255, 255});
    ASSERT_EQ(disc.size(), 10u * 10u * 4u);
    Canvas canvas(11, 11, bg);
    Stamp(canvas.image(), {disc.data(), 10, 10}, 5 - 5, 5 - 5, kWeights);  // centred on (5, 5)
    const std::vector<std::string> expected{
        "...........", "...#####...", "..#######..", ".#########.", ".#########.", ".#########.",
        ".#########.", ".#########.", "..#######..", "...#####...", "...........",
    };
    EXPECT_EQ(canvas.Picture(bg), expected);
    // The disc's row 0 and column 0 are always empty.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(disc[size_t(k) * 4 + 3], 0);
        EXPECT_EQ(disc[size_t(k) * 10 * 4 + 3], 0);
    }
    EXPECT_TRUE(Disc(0, {255, 255, 255, 255}).empty());
}

TEST(Disc, InsideTakesAllFourBytesOfTheColour) {
    auto disc = Disc(2, {1, 2, 3, 128});
    const uint8_t* centre = &disc[(2 * 4 + 2) * 4];
    EXPECT_EQ((Color32{centre[0], centre[1], centre[2], centre[3]}), (Color32{1, 2, 3, 128}));
}

TEST(Wipe, PatternAlphaWeighsTheColourWithinTheDisc) {
    const Color32 bg{100, 100, 100, 255};
    Canvas canvas(4, 1, bg);
    auto disc = Solid(4, 1, {255, 255, 255, 255});
    disc[3 * 4 + 3] = 0;  // the disc's last pixel is outside it
    std::vector<uint8_t> pattern{0, 0, 0, 0, 0, 0, 0, 125, 0, 0, 0, 255, 0, 0, 0, 255};
    StampWipe(canvas.image(), {disc.data(), 4, 1}, {pattern.data(), 4, 1}, 0, 0, {200, 0, 100, 255}, kWeights);
    EXPECT_EQ(canvas.at(0, 0), bg) << "transparent pattern";
    EXPECT_EQ(canvas.at(1, 0), (Color32{150, 50, 100, 255})) << "half";
    EXPECT_EQ(canvas.at(2, 0), (Color32{200, 0, 100, 255})) << "opaque";
    EXPECT_EQ(canvas.at(3, 0), bg) << "outside the disc";
    // A pattern that does not match the canvas is refused rather than read past its end.
    Canvas other(5, 1, bg);
    StampWipe(other.image(), {disc.data(), 4, 1}, {pattern.data(), 4, 1}, 0, 0, {200, 0, 100, 255}, kWeights);
    EXPECT_EQ(other.at(2, 0), bg);
}

TEST(Tile, RepeatsFromTheBottomLeftCorner) {
    std::vector<uint8_t> tile{1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255, 4, 0, 0, 255};  // 2 x 2
    auto out = Tile({tile.data(), 2, 2}, 3, 3);
    std::vector<int> reds;
    for (size_t i = 0; i < out.size(); i += 4) reds.push_back(out[i]);
    EXPECT_EQ(reds, (std::vector<int>{1, 2, 1, 3, 4, 3, 1, 2, 1}));
}

TEST(Rotate, AtZeroIsOnePixelSmallerSampledAtHalfPixels) {
    // A 3 x 2 ramp: red = 10 * x + 100 * y.
    std::vector<uint8_t> src;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.insert(src.end(), {uint8_t(10 * x + 100 * y), 0, 0, 255});
    PixelsData r = Rotate({src.data(), 3, 2}, 0);
    ASSERT_EQ(r.Width, 2);
    ASSERT_EQ(r.Height, 1);
    // Source point (j + 0.5, 0.5): the average of the four neighbours, truncated.
    EXPECT_EQ(r.Pixels[0], 55);
    EXPECT_EQ(r.Pixels[4], 65);
    EXPECT_EQ(r.Pixels[3], 255);
}

TEST(Rotate, AQuarterTurnSwapsTheSidesAndLeavesOutsideTransparent) {
    std::vector<uint8_t> src = Solid(9, 5, {50, 60, 70, 255});
    PixelsData r = Rotate({src.data(), 9, 5}, 3.14159265f / 2);
    // The corners' spans are 4 and 8 but cos(pi/2) is not exactly 0 in floats, so ceil may add one.
    EXPECT_GE(r.Width, 4);
    EXPECT_LE(r.Width, 5);
    EXPECT_GE(r.Height, 8);
    EXPECT_LE(r.Height, 9);
    int opaque = 0;
    for (size_t i = 3; i < r.Pixels.size(); i += 4) opaque += r.Pixels[i] != 0;
    EXPECT_GT(opaque, 0);
    PixelsData diag = Rotate({src.data(), 9, 5}, 0.785f);
    EXPECT_EQ(diag.Pixels[3], 0) << "a corner of the diagonal's box lies outside the picture";
    EXPECT_TRUE(Rotate({nullptr, 0, 0}, 1).Pixels.empty());
}

TEST(Scale, SizesAreRoundedUpAndSamplesTakenAbove) {
    std::vector<uint8_t> src;
    for (int x = 0; x < 5; ++x) src.insert(src.end(), {uint8_t(x), 0, 0, 255});  // 5 x 1
    PixelsData half = Scale({src.data(), 5, 1}, 0.5f);
    ASSERT_EQ(half.Width, 3);
    ASSERT_EQ(half.Height, 1);
    EXPECT_EQ((std::vector<int>{half.Pixels[0], half.Pixels[4], half.Pixels[8]}), (std::vector<int>{0, 2, 4}));
    PixelsData same = Scale({src.data(), 5, 1}, 1);
    EXPECT_EQ(same.Pixels, src);
    PixelsData small = Scale({src.data(), 5, 1}, 0.2f);
    EXPECT_EQ(small.Width, 1);
}

TEST(Line, StampsEverySPlusOnePointCountingTheStart) {
    struct Case {
        Vec2 a, b;
        int brush;
        std::vector<std::pair<int, int>> stamps;
    };
    const Case cases[] = {
        {{0, 0}, {7, 0}, 5, {{2, 0}, {5, 0}}},               // s = 2: every third point
        {{0, 0}, {3, 0}, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},  // s = 0: every point
        {{0, 0}, {2, 0}, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {{0.9f, 0.9f}, {4.9f, 4.2f}, 3, {{1, 1}, {3, 3}}},  // truncated ends, s = 1
        {{6, 3}, {0, 3}, 5, {{4, 3}, {1, 3}}},               // backwards
        {{0, 0}, {0, 30}, 20, {{0, 10}, {0, 21}}},           // the wipe's radius: every eleventh
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        WalkLine(c.a, c.b, c.brush, [&](int x, int y) { got.emplace_back(x, y); });
        EXPECT_EQ(got, c.stamps) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y << " size " << c.brush;
    }
}

}  // namespace
}  // namespace sr::paint
