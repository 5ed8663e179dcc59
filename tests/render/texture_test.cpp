// Textures: pixel access with row 0 at the bottom, raw data, decoding and bad input; and
// renderers and cameras made from documents.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

TEST(Texture, PixelsRawDataAndSampling) {
    auto t = Texture::Create(4, 2, {10, 20, 30, 40});
    EXPECT_EQ(t->GetPixel32(3, 1), (Color32{10, 20, 30, 40}));
    uint64_t v = t->version();
    t->SetPixel32(1, 0, {255, 0, 0, 255});
    EXPECT_GT(t->version(), v);
    EXPECT_EQ(t->GetRawTextureData()[4], 255);  // pixel (1, 0) starts at byte 4
    t->SetPixel32(9, 9, {1, 2, 3, 4});          // outside: ignored
    EXPECT_EQ(t->GetPixel32(9, 9), t->GetPixel32(3, 1));  // reads clamp to the edge
    t->SetPixel(0, 1, Color{0, 1, 0, 1});
    EXPECT_EQ(t->GetPixel(0, 1), (Color{0, 1, 0, 1}));
    // Between (0,0) and (1,0): half of each.
    auto g = Texture::Create(2, 1, {0, 0, 0, 255});
    g->SetPixel32(1, 0, {255, 255, 255, 255});
    EXPECT_NEAR(g->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 0.01f);
}

TEST(Texture, DecodeLoadAndBadInput) {
    EngineHarness h;
    // A PNG made in memory decodes with its top row as the highest row.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect top{0, 0, 2, 1};
    SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    std::string path = h.TempPath("two.png");
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    auto t = Texture::LoadFile(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    // JPG too (lossy: a flat colour survives within a few levels).
    SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(flat, nullptr, SDL_MapRGBA(flat->format, 40, 200, 90, 255));
    std::string jpg = h.TempPath("flat.jpg");
    ASSERT_EQ(IMG_SaveJPG(flat, jpg.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(flat);
    auto j = Texture::LoadFile(jpg);
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(Near(j->GetPixel32(8, 8), {40, 200, 90, 255}, 4)) << j->GetPixel32(8, 8);
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(Texture::Decode(junk, "net-picture"), nullptr);
    EXPECT_EQ(Texture::LoadFile(h.TempPath("missing.png")), nullptr);
    EXPECT_EQ(Texture::LoadResource("Textures/no-such-picture"), nullptr);
    EXPECT_TRUE(h.LogContains("net-picture"));
    EXPECT_TRUE(h.LogContains("no image resource 'Textures/no-such-picture'"));
}

// What the engine writes (screenshots, saved textures) reads back pixel for pixel, the right
// way up, alpha included; a file that cannot be written is an error and leaves nothing behind.
TEST(Texture, WrittenPicturesReadBackExactly) {
    EngineHarness h;
    auto t = Texture::Create(37, 5, {0, 0, 0, 0});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) t->SetPixel32(x, y, {uint8_t(x * 7), uint8_t(y * 50), uint8_t(255 - x), uint8_t(x * y * 3)});
    const std::string path = h.TempPath("written.png");
    ASSERT_TRUE(t->SavePNG(path));
    auto back = Texture::LoadFile(path);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->width(), 37);
    ASSERT_EQ(back->height(), 5);
    EXPECT_TRUE(std::equal(t->GetRawTextureData().begin(), t->GetRawTextureData().end(),
                           back->GetRawTextureData().begin()));
    const std::string nowhere = h.TempPath("no-such-folder/shot.png");
    EXPECT_FALSE(t->SavePNG(nowhere));
    EXPECT_TRUE(h.LogContains("no-such-folder/shot.png"));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// A picture from a file may let its pixels go (the device has them), or be read later (a run
// that shows nothing); reading them reads the file. One edited or made in memory keeps them.
TEST(Texture, OnlyAnUneditedPictureFromAFileLetsItsPixelsGoAndReadsThemBack) {
    EngineHarness h;
    auto made = Texture::Create(3, 2, {9, 8, 7, 255});
    EXPECT_FALSE(made->ReleasePixels());
    const std::string path = h.TempPath("picture.png");
    made->SetPixel32(2, 1, {200, 100, 50, 255});
    ASSERT_TRUE(made->SavePNG(path));

    std::string error;
    auto read = Texture::LoadFile(path);
    ASSERT_NE(read, nullptr);
    const uint64_t version = read->version();
    EXPECT_TRUE(read->ReleasePixels());
    EXPECT_TRUE(read->pixelsReleased());
    EXPECT_EQ(read->GetPixel32(2, 1), (Color32{200, 100, 50, 255})) << "read again from its file";
    EXPECT_FALSE(read->pixelsReleased());
    EXPECT_EQ(read->version(), version) << "the same picture: nothing to send again";

    auto edited = Texture::LoadFile(path);
    edited->SetPixel32(0, 0, {1, 2, 3, 4});
    EXPECT_FALSE(edited->ReleasePixels()) << "its edit is in memory only";

    // Read later: the size now, the pixels at the first ask; a file that is no picture is refused.
    auto later = Texture::ReadLater(path, error);
    ASSERT_NE(later, nullptr) << error;
    EXPECT_EQ(later->width(), 3);
    EXPECT_EQ(later->height(), 2);
    EXPECT_TRUE(later->pixelsReleased());
    EXPECT_EQ(later->GetPixel32(2, 1), (Color32{200, 100, 50, 255}));
    const std::string text = h.TempPath("words.png");
    std::ofstream(text) << "not a picture";
    EXPECT_EQ(Texture::ReadLater(text, error), nullptr);
    EXPECT_NE(error.find("words.png"), std::string::npos) << error;

    // The file gone meanwhile: the picture reads as clear, and says why once.
    auto orphan = Texture::LoadFile(path);
    ASSERT_TRUE(orphan->ReleasePixels());
    std::filesystem::remove(path);
    EXPECT_EQ(orphan->GetPixel32(2, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(h.CountLog(LogLevel::Error), 1);
    EXPECT_TRUE(h.LogContains("cannot be read again"));
}

class Documents : public RenderTest {
protected:
    void SetUp() override { Boot("software"); }
};

TEST_F(Documents, RenderersAndCamerasFromData) {
    harness->Spawn(R"({"entities": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1.5,
                       "backgroundColor": [0, 0, 0, 1], "clearFlags": "SolidColor"}]},
      {"id": 2, "name": "A", "transform": {"position": [0.5, 0, 0]},
       "components": [{"type": "SpriteRenderer", "sprite": "test/red", "sortingOrder": 2, "color": [1, 1, 1, 1]}]},
      {"id": 3, "name": "B", "transform": {"position": [0.5, 0, 0]},
       "components": [{"type": "SpriteRenderer", "sprite": "test/split", "sortingOrder": 1}]}
    ]})");
    EXPECT_EQ(harness->CountLog(LogLevel::Error), 0);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::main()->orthographic);
    Color32 p = Pixel(250, 150);
    EXPECT_TRUE(Near(p, {255, 0, 0, 255})) << p;  // order 2 over order 1
    Scene::Get().Find("A")->GetComponent<SpriteRenderer>()->sortingOrder = 0;
    p = Pixel(245, 150);
    EXPECT_TRUE(Near(p, {0, 0, 255, 255})) << p;
    // A sprite made at run time survives a copy of its renderer by name.
    auto painted = Texture::Create(20, 10, {0, 255, 0, 255});
    Entity* a = Scene::Get().Find("A");
    a->GetComponent<SpriteRenderer>()->SetSprite(Sprite::FromTexture(painted));
    a->GetComponent<SpriteRenderer>()->sortingOrder = 5;
    EXPECT_TRUE(a->GetComponent<SpriteRenderer>()->spriteName().starts_with("runtime/"));
    Entity* copy = Instantiate(*a);
    copy->transform().position({-1, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At(250, 150), {0, 255, 0, 255})) << At(250, 150);
    EXPECT_TRUE(Near(At(100, 150), {0, 255, 0, 255})) << At(100, 150);
    // Atlas regions keep their own names.
    auto region = Atlas::FindSprite("test/green");
    copy->GetComponent<SpriteRenderer>()->SetSprite(region);
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->spriteName(), "test/green");
    // A misspelt sprite draws nothing and says which.
    Scene::Get().Find("B")->GetComponent<SpriteRenderer>()->SetSprite("test/blu");
    EXPECT_TRUE(harness->LogContains("'test/blu' not found"));
}

}  // namespace
}  // namespace sr::test
