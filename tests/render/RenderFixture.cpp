/*
 * Builds a small asset root on disk, starts a headless engine on it and reads drawn pixels back.
 * Boot must come first, since the harness it creates is what the drawing needs. Draw stores the
 * screen in `frame`, which At and CountWhere read without drawing again, while Pixel draws first.
 */
#include "RenderFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "MainCamera.h"
#include "engine/core/Resources.h"
#include "engine/render/Atlas.h"
#include "engine/render/Font.h"

namespace sr::test {

namespace {
// Tries SR_ASSETS, then the default asset directory, taking each only if the font file exists
// there; an unset variable is skipped. The system path is the last resort.
std::string RealFont() {
    for (const char* env : {std::getenv("SR_ASSETS")})
        if (env && std::filesystem::exists(std::string(env) + "/fonts/wqy-microhei.ttc"))
            return std::string(env) + "/fonts/wqy-microhei.ttc";
    std::string built = std::string(SR_DEFAULT_ASSETS) + "/fonts/wqy-microhei.ttc";
    if (std::filesystem::exists(built)) return built;
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}
}  // namespace

void WriteTestAssets(const std::string& root) {
    namespace fs = std::filesystem;
    fs::create_directories(root + "/resources/Atlases");
    fs::create_directories(root + "/fonts");
    // Throws if the link already exists, so `root` must be fresh for each call.
    fs::create_symlink(RealFont(), root + "/fonts/wqy-microhei.ttc");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rc{x, y, w, h};
        SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
    };
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    // These rectangles must match the regions in the JSON below; the last two are the halves of
    // "split", x 0..9 and 10..19.
    fill(0, 0, 20, 10, 255, 0, 0);
    fill(30, 0, 10, 10, 0, 255, 0);
    fill(0, 20, 10, 10, 0, 0, 255);
    fill(10, 20, 10, 10, 255, 255, 0);
    IMG_SavePNG(s, (root + "/resources/Atlases/test.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream(root + "/resources/Atlases/test.json") << R"({"image":"test.png","width":64,"height":32,"regions":{
        "red":{"x":0,"y":0,"w":20,"h":10,"pivot":[0.5,0.5]},
        "green":{"x":30,"y":0,"w":10,"h":10,"pivot":[0,0]},
        "split":{"x":0,"y":20,"w":20,"h":10,"pivot":[0.5,0.5]}}})";
}

void RenderTest::Boot(const std::string& backend, int w, int h) {
    setenv("SR_HEADLESS_RENDERER", backend.c_str(), 1);
    EngineOptions o = EngineHarness::Defaults();
    o.width = w;
    o.height = h;
    WriteTestAssets(assets.string());
    o.assetsDir = assets.string();
    // An atlas "test" cached earlier would belong to another root.
    Atlas::ClearCache();
    Font::ClearCache();
    harness = std::make_unique<EngineHarness>(o);
    ASSERT_NE(RenderSystem::Get(), nullptr);
}

void RenderTest::TearDown() {
    harness.reset();
    Atlas::ClearCache();
    Font::ClearCache();
    unsetenv("SR_HEADLESS_RENDERER");
}

Camera* RenderTest::OrthoCamera(float halfHeight, Vec3 at) {
    Camera* cam = OrthoMainCamera(halfHeight, at);
    cam->backgroundColor = {0, 0, 0, 1};
    return cam;
}

void RenderTest::Draw() {
    RenderSystem::Get()->DrawFrame();
    frame = RenderSystem::Get()->ReadScreen();
    ASSERT_NE(frame, nullptr);
}

// Texture rows start at the bottom, so y is flipped: in a 300 pixel high frame, y = 0 reads row
// 299.
Color32 RenderTest::At(int x, int y) const { return frame->GetPixel32(x, frame->height() - 1 - y); }

Color32 RenderTest::Pixel(int x, int y) {
    Draw();
    return At(x, y);
}

// x1 and y1 are excluded, so 0, 0, 400, 300 covers a whole 400x300 frame.
int RenderTest::CountWhere(int x0, int y0, int x1, int y1, bool (*pred)(Color32)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(At(x, y));
    return n;
}

}  // namespace sr::test
