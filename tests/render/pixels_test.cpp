// What lands on screen: sprite placement through both camera kinds, sorting, tint, flips,
// atlas regions, meshes, raw texture uploads, labels and the screenshot file.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Resources.h"
#include "engine/render/Atlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/window/Window.h"

namespace sr::test {
namespace {

// The same colours WriteTestAssets paints into the atlas. Near compares red, green and blue and
// ignores alpha.
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255},
    kBlack{0, 0, 0, 255};

// The sprite name is "atlas/region" and is looked up under the asset root, so Boot must have run.
// Sprites measure 100 px a unit, which under the usual 1.5 camera shows one atlas pixel as one
// screen pixel.
SpriteRenderer* MakeSprite(const char* name, std::string_view sprite, Vec3 at) {
    Entity* e = Entity::Create(name);
    e->transform().position(at);
    auto* r = e->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    return r;
}

// The parameter is the backend name, so each test here runs once with the software rasteriser and
// once with OpenGL, against the same expectations.
class Pixels : public RenderTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Boot(GetParam()); }
};

TEST_P(Pixels, SpriteLandsWhereTheOrthographicCameraSays) {
    Camera* cam = OrthoCamera(1.5f);  // 100 px a unit on a 300 px high screen
    MakeSprite("red", "test/red", {1, 0.5f, 0});
    Vec3 s = cam->WorldToScreenPoint({1, 0.5f, 0});
    // From the centre (200, 150), one unit right gives x = 300, and half a unit up gives y = 100,
    // since screen y grows downwards.
    EXPECT_NEAR(s.x, 300, 0.01);
    EXPECT_NEAR(s.y, 100, 0.01);
    Draw();
    // 20x10 px around its centre pivot: x 290..310, y 95..105.
    EXPECT_TRUE(Near(At(300, 100), kRed)) << At(300, 100);
    EXPECT_TRUE(Near(At(291, 96), kRed)) << At(291, 96);
    EXPECT_TRUE(Near(At(308, 103), kRed)) << At(308, 103);
    EXPECT_TRUE(Near(At(300, 108), kBlack)) << At(300, 108);
    EXPECT_TRUE(Near(At(313, 100), kBlack)) << At(313, 100);
    // Moving the camera right moves the picture left.
    cam->transform().position({0.5f, 0, -10});
    // Half a unit is 50 px, so the sprite moves from x = 300 to 250. Pixel redraws, and the next
    // line reads that same new frame.
    EXPECT_TRUE(Near(Pixel(250, 100), kRed));
    EXPECT_TRUE(Near(At(300, 100), kBlack));
}

TEST_P(Pixels, PerspectiveCameraZoomsAlongZ) {
    Camera* cam = OrthoCamera(1.5f);
    cam->orthographic = false;
    cam->fieldOfView = 60;
    auto* green = MakeSprite("green", "test/green", {1, 0, 0});  // pivot bottom-left
    // The region is 10 px, or 0.1 units, wide. Scaled by 10 it spans one unit, growing right and
    // up from its pivot at (1, 0).
    green->transform().localScale({10, 10, 1});                  // one unit square
    // At distance 10 a unit spans 150 / (10 tan 30) = 25.98 px.
    Vec3 s = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_NEAR(s.x, 200 + 25.98, 0.05);
    EXPECT_NEAR(s.z, 10, 1e-4);
    Draw();  // x 226..252, y 124..150
    EXPECT_TRUE(Near(At(235, 130), kGreen)) << At(235, 130);
    EXPECT_TRUE(Near(At(218, 145), kBlack)) << At(218, 145);
    EXPECT_TRUE(Near(At(235, 120), kBlack)) << At(235, 120);
    // Pulled back to 20 it comes halfway to the centre at half the size: x 213..226, y 137..150.
    cam->transform().position({0, 0, -20});
    Draw();
    EXPECT_TRUE(Near(At(218, 145), kGreen)) << At(218, 145);
    // This point was inside the square before the camera moved back.
    EXPECT_TRUE(Near(At(235, 130), kBlack)) << At(235, 130);
}

TEST_P(Pixels, DrawOrderBySortingLayerThenOrderThenDistance) {
    // Sorting layers are defined for the whole process and this test runs once per backend, so
    // defining the same layer twice has to be harmless.
    Renderer::DefineSortingLayer("Back", -5);
    Renderer::DefineSortingLayer("Front", 10);
    OrthoCamera(1.5f);
    auto* red = MakeSprite("red", "test/red", {0, 0, 0});
    auto* split = MakeSprite("split", "test/split", {0, 0, 0});  // blue left, yellow right
    struct Case {
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* splitLayer;
        int splitOrder;
        float splitZ;
        bool redOnTop;
    } cases[] = {
        {"Default", 1, 0, "Default", 0, 0, true},
        {"Default", 0, 0, "Default", 1, 0, false},
        {"Front", -3, 0, "Default", 9, 0, true},    // the layer beats the order
        {"Back", 9, 0, "Default", -3, 0, false},
        {"Default", 0, -1, "Default", 0, 0, true},  // same order: the nearer is drawn last
        {"Default", 0, 2, "Default", 0, 0, false},
    };
    // A row sets layer, order and position for both sprites, so nothing carries over from the row
    // before.
    for (const Case& c : cases) {
        red->sortingLayerName = c.redLayer;
        red->sortingOrder = c.redOrder;
        red->transform().position({0, 0, c.redZ});
        split->sortingLayerName = c.splitLayer;
        split->sortingOrder = c.splitOrder;
        split->transform().position({0, 0, c.splitZ});
        // Both sprites cover x 190 to 210. At 195 the split sprite is blue, so the pixel tells
        // which of the two was drawn last.
        Color32 p = Pixel(195, 150);
        EXPECT_TRUE(Near(p, c.redOnTop ? kRed : kBlue))
            << c.redLayer << "/" << c.redOrder << "/z" << c.redZ << " vs " << c.splitLayer << "/" << c.splitOrder
            << ": " << p;
    }
}

TEST_P(Pixels, TintAlphaAndFlips) {
    OrthoCamera(1.5f);
    auto* split = MakeSprite("split", "test/split", {0, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At(195, 150), kBlue));
    EXPECT_TRUE(Near(At(205, 150), kYellow));
    split->flipX = true;
    Draw();
    EXPECT_TRUE(Near(At(195, 150), kYellow));
    EXPECT_TRUE(Near(At(205, 150), kBlue));
    split->flipX = false;
    // Per channel, (1, 1, 0) times (1, 0, 1) is (1, 0, 0); at alpha 0.5 over black that leaves
    // about 128 of red. The wider tolerance of 4 allows for rounding in the blend.
    split->color = {1, 0, 1, 0.5f};  // yellow * magenta = red, at half strength over black
    Color32 p = Pixel(205, 150);
    EXPECT_TRUE(Near(p, {128, 0, 0, 255}, 4)) << p;
    // Rotated a half turn, the halves swap too.
    split->color = Color::White();
    // A half turn also swaps top and bottom, but each half has a single colour, so just the
    // left-right swap is visible.
    split->transform().localEulerAngles({0, 0, 180});
    EXPECT_TRUE(Near(Pixel(195, 150), kYellow));
}

TEST_P(Pixels, MeshIsRebuiltInPlaceAndRawUploadsShow) {
    OrthoCamera(1.5f);
    Entity* e = Entity::Create("canvas");
    auto* filter = e->AddComponent<MeshFilter>();
    filter->mesh = std::make_shared<Mesh>();
    Mesh& m = *filter->mesh;
    m.vertices = {{-1, -0.5f, 0}, {-1, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}};
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.MarkChanged();
    auto* mr = e->AddComponent<MeshRenderer>();
    auto canvas = Texture::Create(64, 32);
    // A registered shader that shows another texture than the main one: the canvas.
    Shader::Register({"Test/Canvas", BlendMode::Alpha, "_CanvasTex"});
    mr->sharedMaterial = std::make_shared<Material>("Test/Canvas");
    mr->sharedMaterial->mainTexture(Texture::Create(4, 4, {255, 0, 255, 255}));
    mr->sharedMaterial->SetTexture("_CanvasTex", canvas);
    canvas->filterMode = Texture::FilterMode::Point;
    // Row 0 is the bottom row: bottom red, top green.
    std::vector<uint8_t> px(64 * 32 * 4);
    for (int i = 0; i < 64 * 32; ++i) {
        bool top = i >= 64 * 16;
        px[size_t(i) * 4 + 0] = top ? 0 : 255;
        px[size_t(i) * 4 + 1] = top ? 255 : 0;
        px[size_t(i) * 4 + 3] = 255;
    }
    ASSERT_TRUE(canvas->LoadRawTextureData(px));
    Draw();
    EXPECT_TRUE(Near(At(200, 175), kRed)) << At(200, 175);
    EXPECT_TRUE(Near(At(200, 125), kGreen)) << At(200, 125);
    // A second upload of the same texture shows on the next frame.
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 0, px[i + 1] = 0, px[i + 2] = 255;
    canvas->LoadRawTextureData(px);
    EXPECT_TRUE(Near(Pixel(200, 175), kBlue));
    // Vertices edited in place move the picture.
    for (Vec3& v : m.vertices) v.x += 1.5f;
    m.MarkChanged();
    Draw();
    EXPECT_TRUE(Near(At(200, 150), kBlack)) << At(200, 150);
    EXPECT_TRUE(Near(At(340, 150), kBlue)) << At(340, 150);
    // A wrong-sized upload is refused and changes nothing.
    EXPECT_FALSE(canvas->LoadRawTextureData(std::vector<uint8_t>(7)));
    EXPECT_TRUE(harness->LogContains("raw data of 7 bytes"));
}

TEST_P(Pixels, LabelGlyphsAppearInsideTheirBounds) {
    OrthoCamera(1.5f);
    Entity* e = Entity::Create("label");
    auto* label = e->AddComponent<TextLabel>();
    label->text = "Hi 你好";
    label->fontSize = 40;
    Draw();
    Bounds b = label->bounds();
    ASSERT_FALSE(b.empty());
    Vec2 size = label->size();
    // Two Chinese glyphs are about two ems wide: the font has them.
    EXPECT_GT(size.x * 100, 40 * 2.5f);
    // The label is centred on the screen, so half its width in pixels is size.x * 100 / 2. The box
    // built here is what the ink is checked against.
    int x0 = 200 - int(size.x * 50), x1 = 200 + int(size.x * 50);
    int y0 = 150 - int(size.y * 50), y1 = 150 + int(size.y * 50);
    // All three channels must be above the middle, which leaves out the faint rims of smoothed
    // glyphs. It captures nothing, so it converts to the plain function pointer CountWhere takes.
    auto bright = [](Color32 c) { return c.r > 128 && c.g > 128 && c.b > 128; };
    int inside = CountWhere(x0, y0, x1, y1, bright);
    EXPECT_GT(inside, 200);
    // Looks at the full-width strips above and below the label, leaving 2 px of margin for
    // smoothing. The areas to its left and right are not examined.
    EXPECT_EQ(CountWhere(0, 0, 400, y0 - 2, bright) + CountWhere(0, y1 + 2, 400, 300, bright), 0);
    // The Chinese half (right side) has ink of its own.
    EXPECT_GT(CountWhere(200, y0, x1, y1, bright), 80);
    // Changing the text of a live label must also drop the glyphs already built for the old one.
    label->text = "";
    Draw();
    EXPECT_EQ(CountWhere(0, 0, 400, 300, bright), 0);
}

TEST_P(Pixels, CamerasDrawInDepthOrderInsideTheirViewports) {
    Camera* world = OrthoCamera(1.5f);
    world->backgroundColor = {0, 0, 1, 1};
    MakeSprite("red", "test/red", {-1.5f, 0, 0});  // on the left, at x = 50
    Entity* e = Entity::Create("inset");
    e->transform().position({0, 0, -10});
    auto* inset = e->AddComponent<Camera>();
    inset->orthographic = true;
    inset->orthographicSize = 1.5f;
    // The camera with the higher depth draws later, so what it clears or paints lands on top of
    // the main picture.
    inset->depth = 1;
    inset->rectW = 0.25f;  // the left quarter: x 0..100
    inset->backgroundColor = {0, 1, 0, 1};
    inset->cullingMask = 0;  // draws nothing but its background
    Draw();
    EXPECT_TRUE(Near(At(50, 150), kGreen)) << At(50, 150);   // covers the sprite
    // x = 150 lies outside the inset's 100 px, so its green clear must stay within its own
    // viewport.
    EXPECT_TRUE(Near(At(150, 150), kBlue)) << At(150, 150);
    // Clearing depth alone leaves the colours of the earlier camera in place.
    inset->clearFlags = Camera::ClearFlags::Depth;  // see-through: the sprite shows again
    Draw();
    EXPECT_TRUE(Near(At(50, 150), kRed)) << At(50, 150);
}

// Headless frames that capture nothing make no drawing target; the first screenshot makes it,
// and what was loaded and changed before then (the atlas, a painted texture) is in the picture.
TEST_P(Pixels, ScreenshotFileHoldsWhatWasDrawn) {
    OrthoCamera(1.5f);
    MakeSprite("red", "test/red", {0, 0, 0});
    auto painted = Texture::Create(4, 4, {0, 255, 0, 255});
    RenderSystem::Get()->Upload(*painted);  // nothing to upload to yet: it goes with its first draw
    auto* paintedSprite = Entity::Create("painted")->AddComponent<SpriteRenderer>();
    auto region = std::make_shared<Sprite>();
    region->texture = painted;
    region->w = region->h = 4;
    paintedSprite->SetSprite(region);
    paintedSprite->transform().position({-1.5f, 0, 0});
    paintedSprite->transform().localScale({10, 10, 1});
    harness->Frames(3);
    EXPECT_FALSE(RenderSystem::Get()->window().hasRenderer());
    std::string path = harness->TempPath("shot.png");
    Engine::Get().pendingScreenshot = path;
    harness->Frame();
    EXPECT_TRUE(RenderSystem::Get()->window().hasRenderer());
    EXPECT_TRUE(Engine::Get().pendingScreenshot.empty());
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    EXPECT_EQ(c->w, 400);
    EXPECT_EQ(c->h, 300);
    auto px = [&](int x, int y) {
        const uint8_t* p = static_cast<uint8_t*>(c->pixels) + y * c->pitch + x * 4;
        return Color32{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(px(200, 150), kRed)) << px(200, 150);
    EXPECT_TRUE(Near(px(50, 150), {0, 255, 0, 255})) << px(50, 150);
    EXPECT_TRUE(Near(px(10, 10), kBlack));
    SDL_FreeSurface(c);
}

INSTANTIATE_TEST_SUITE_P(Backends, Pixels, ::testing::Values("software", "opengl"));

TEST(Atlas, RegionsAndErrors) {
    const TempDir assets("atlas");
    const std::string root = assets.string();
    WriteTestAssets(root);
    std::ofstream(root + "/resources/Atlases/broken.json") << "{\"regions\": ";
    std::ofstream(root + "/resources/Atlases/outside.json")
        << R"({"image":"test.png","regions":{"huge":{"x":60,"y":0,"w":20,"h":10}}})";
    EngineHarness h;
    const std::string previousRoot = Resources::assetRoot();
    Resources::SetAssetRoot(root);
    Atlas::ClearCache();
    auto red = Atlas::FindSprite("test/red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->w, 20);
    EXPECT_FLOAT_EQ(red->size().x, 0.2f);
    // Top rows of the image are the top of texture space.
    EXPECT_FLOAT_EQ(red->v1(), 1.f);
    EXPECT_FLOAT_EQ(red->v0(), 1.f - 10.f / 32.f);
    EXPECT_EQ(red->texture->GetPixel32(5, 31), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(Atlas::FindSprite("test/green")->pivot, (Vec2{0, 0}));
    EXPECT_EQ(Atlas::FindSprite("test/none"), nullptr);
    EXPECT_EQ(Atlas::FindSprite("broken/x"), nullptr);
    EXPECT_EQ(Atlas::FindSprite("missing/x"), nullptr);
    EXPECT_EQ(Atlas::FindSprite("../etc/x"), nullptr);
    auto outside = Atlas::Load("outside");
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->sprites.empty());
    EXPECT_TRUE(h.LogContains("'test/none' not found"));
    EXPECT_TRUE(h.LogContains("Atlas 'broken'"));
    EXPECT_TRUE(h.LogContains("region 'huge' lies outside"));
    EXPECT_GE(h.CountLog(LogLevel::Error), 3);
    Atlas::ClearCache();
    Resources::SetAssetRoot(previousRoot);
}

}  // namespace
}  // namespace sr::test
