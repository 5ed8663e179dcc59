// A sprite drawn at 0.8 of its size keeps crisp, even outlines: the drawn pixels match the
// picture shrunk by averaging each pixel's own area of it. Sampling one texel a pixel (no
// filtering) drops every fifth texel, so outlines thin and thicken; a smaller copy stretched
// back (a coarse mipmap) greys them. Both miss the averaged picture by far more.
#include <cmath>

#include "BackendShot.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/window/Window.h"
#include "game/paint/PaintTextures.h"

namespace sr::test {
namespace {

constexpr int kScreen = 400;  // orthographic size 2: 100 pixels a unit, as the sprites are made
const Color32 kBackground{135, 207, 250, 255};

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The sprite's pixel (x, y), y from its bottom, straight alpha.
Color32 Texel(const Sprite& s, int x, int y) {
    return s.texture->GetPixel32(s.x + x, s.texture->height() - (s.y + s.h) + y);
}

// Pixel (i, j) from the bottom-left corner of the sprite's rectangle drawn at `scale`, as the
// average of the picture over the pixel's area (premultiplied), laid over the background.
Rgb Averaged(const Sprite& s, double scale, int i, int j) {
    const double u0 = i / scale, u1 = (i + 1) / scale, v0 = j / scale, v1 = (j + 1) / scale;
    double r = 0, g = 0, b = 0, a = 0, area = 0;
    for (int y = int(std::floor(v0)); y < int(std::ceil(v1)); ++y)
        for (int x = int(std::floor(u0)); x < int(std::ceil(u1)); ++x) {
            const double w = (std::min<double>(x + 1, u1) - std::max<double>(x, u0)) *
                             (std::min<double>(y + 1, v1) - std::max<double>(y, v0));
            area += w;
            if (x < 0 || y < 0 || x >= s.w || y >= s.h) continue;
            const Color32 c = Texel(s, x, y);
            const double al = c.a / 255.0;
            r += w * c.r * al, g += w * c.g * al, b += w * c.b * al, a += w * al;
        }
    r /= area, g /= area, b /= area, a /= area;
    return {r + kBackground.r * (1 - a), g + kBackground.g * (1 - a), b + kBackground.b * (1 - a)};
}

class ShrunkOutline : public BackendShot {
protected:
    // Draws `drawn` at `scale` with its rectangle's bottom-left corner on a pixel corner and
    // returns the mean difference (R + G + B) from `picture` averaged at that scale, over the
    // pixels where the averaged picture changes sharply: its outlines.
    double EdgeError(std::shared_ptr<const Sprite> drawn, const Sprite& picture, double scale, const std::string& shot) {
        const int left = 40, bottom = 300;  // pixel corner, from the screen's top-left
        Entity* e = Entity::Create("Shrunk");
        e->AddComponent<SpriteRenderer>()->SetSprite(drawn);
        const Vec2 size = drawn->size();
        e->transform().position({float((left - kScreen / 2) / 100.0 + drawn->pivot.x * size.x * scale),
                                 float((kScreen / 2 - bottom) / 100.0 + drawn->pivot.y * size.y * scale), 0});
        e->transform().localScale({float(scale), float(scale), 1});
        harness->Frame();
        Shoot(shot);
        const int w = int(std::ceil(picture.w * scale)), h = int(std::ceil(picture.h * scale));
        std::vector<Rgb> ref(size_t(w * h));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) ref[size_t(j * w + i)] = Averaged(picture, scale, i, j);
        auto diff = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
        double sum = 0;
        int edges = 0;
        for (int j = 1; j + 1 < h; ++j)
            for (int i = 1; i + 1 < w; ++i) {
                const Rgb c = ref[size_t(j * w + i)];
                const double contrast = std::max({diff(c, ref[size_t(j * w + i - 1)]), diff(c, ref[size_t(j * w + i + 1)]),
                                                  diff(c, ref[size_t((j - 1) * w + i)]), diff(c, ref[size_t((j + 1) * w + i)])});
                if (contrast < 90) continue;
                const Color32 got = At(left + i, bottom - 1 - j);
                sum += diff(c, {double(got.r), double(got.g), double(got.b)});
                ++edges;
            }
        DestroyImmediate(e);
        EXPECT_GT(edges, 300) << shot << ": outlines found";
        return edges ? sum / edges : 1e9;
    }
};

TEST_P(ShrunkOutline, OutlinesAtFourFifthsMatchTheAveragedPicture) {
    Boot(kScreen, kScreen);
    if (RenderSystem::Get()->window().backend() != Window::Backend::OpenGL) GTEST_SKIP() << "no OpenGL driver";
    MakeCamera(true, {0, 0, -20}, {kBackground.r / 255.f, kBackground.g / 255.f, kBackground.b / 255.f, 1})
        ->orthographicSize = 2;
    for (const char* name : {"buses/bus3_body", "builder/next_button", "ui/home_button"}) {
        auto sprite = Atlas::FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        std::string shot(name);
        shot[shot.find('/')] = '_';
        // At full size the drawing is the picture itself: the placement is exact (0.1 to 0.2
        // here); at 0.8 the outlines are off the averaged picture by about 7.
        EXPECT_LT(EdgeError(sprite, *sprite, 1.0, shot + "_whole"), 3.0) << name;
        EXPECT_LT(EdgeError(sprite, *sprite, 0.8, shot + "_shrunk"), 15.0) << name;
    }
    // The measure sees the faults: the same picture sampled without filtering, and a half-size
    // copy stretched back to 0.8.
    auto bus = Atlas::FindSprite("buses/bus3_body");
    auto copy = CopySpritePixels(*bus);
    ASSERT_TRUE(copy);
    copy->filterMode = Texture::FilterMode::Point;
    const double unfiltered = EdgeError(Sprite::FromTexture(copy, bus->pivot), *bus, 0.8, "unfiltered");
    auto half = Texture::Create(bus->w / 2, bus->h / 2);
    for (int y = 0; y < half->height(); ++y)
        for (int x = 0; x < half->width(); ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                const Color32 c = copy->GetPixel32(2 * x + k % 2, 2 * y + k / 2);
                r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
            }
            half->SetPixel32(x, y, a ? Color32{uint8_t(r / a), uint8_t(g / a), uint8_t(b / a), uint8_t(a / 4)} : Color32{});
        }
    half->Apply();
    const double coarse = EdgeError(Sprite::FromTexture(half, bus->pivot, 50), *bus, 0.8, "coarse");
    // 42 and 54 here.
    EXPECT_GT(unfiltered, 30.0);
    EXPECT_GT(coarse, 30.0);
}

// The players' renderer. The software rasteriser, the tests' fallback without a GPU driver,
// does not meet the picture even at full size: its edges lie about a pixel apart from it.
INSTANTIATE_TEST_SUITE_P(Backends, ShrunkOutline, ::testing::Values("opengl"));

}  // namespace
}  // namespace sr::test
