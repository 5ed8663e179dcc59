/*
 * Checks UI layout, scrolling, touch lookup and drawing by spawning small JSON scenes in an engine
 * harness and reading the result. Layout cases compare transforms and sizes with numbers worked
 * out from the screen size; drawing cases render a frame, read it back and look at its pixels.
 * Touches are tested through UIEvents::ObjectUnder or through simulated fingers that end in click
 * listeners. Finger and pixel positions count from the top-left corner with y down, UI units from
 * the centre with y up, so on a 1024 x 768 screen UI (-200, 0) is pixel (312, 384).
 */
#include <gtest/gtest.h>

#include "support/EngineHarness.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITexture.h"

namespace sr::test {
namespace {

EngineOptions Sized(int w, int h) {
    EngineOptions o = EngineHarness::Defaults();
    o.width = w;
    o.height = h;
    return o;
}

// Draws a new frame before reading, so a change made just before the call shows without stepping
// the engine. A RenderSystem must exist; if the screen cannot be read, the result is a default
// Color32.
Color32 PixelAt(int x, int y) {
    RenderSystem::Get()->DrawFrame();
    auto frame = RenderSystem::Get()->ReadScreen();
    if (!frame) return {};
    // Rows of the read frame run from the bottom up, hence the flip: on a 768-high screen y = 300
    // is row 467.
    return frame->GetPixel32(x, frame->height() - 1 - y);
}

TEST(UIRoot, FitsTheDesignScreenToEveryAspectAndAnchorsPinTheEdges) {
    struct Row {
        int w, h;
        float activeW, activeH;
    };
    // The root keeps the whole 1024 x 768 design in view and extends the side that has room. 1792
    // x 768 keeps the height and gets 1792 units across; 1024 x 1024 keeps the width and gets 1024
    // units up; 2048 x 1536 has the design's aspect, so one unit becomes two pixels.
    const Row rows[] = {
        {1024, 768, 1024, 768},   // the design
        {1792, 768, 1792, 768},   // 21:9: taller sides
        {2048, 1536, 1024, 768},  // 4:3 at twice the pixels
        {1024, 1024, 1024, 1024}, // narrower than 4:3: full width, more height
    };
    for (const Row& r : rows) {
        EngineHarness h(Sized(r.w, r.h));
        h.Spawn(R"({"entities":[
          {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
          {"id":2,"parent":1,"name":"Home","layer":"UI","transform":{"position":[0,0,0]},
           "components":[{"type":"UIWidget","width":80,"height":80,"pivot":[1,1],"collider":true},
                         {"type":"UIAnchor","side":"TopRight","pixelOffset":[-10,-10]}]}]})");
        h.Frame();
        UIRoot* root = UIRoot::Find();
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->activeHeight(), r.activeH) << r.w << "x" << r.h;
        EXPECT_NEAR(root->activeWidth(), r.activeW, 1e-3) << r.w << "x" << r.h;
        EXPECT_FLOAT_EQ(root->camera()->orthographicSize, r.activeH / 2);
        Entity* home = Scene::Get().Find("Home");
        Vec3 p = home->transform().localPosition();
        // The pivot is the widget's own top-right corner, so its position is the screen corner
        // moved in by the offset: (502, 374) on the design screen. The widget then covers 10 to 90
        // units in from the corner, and the finger below, 20 units in, falls on it.
        EXPECT_NEAR(p.x, r.activeW / 2 - 10, 1e-2) << r.w << "x" << r.h;
        EXPECT_NEAR(p.y, r.activeH / 2 - 10, 1e-2) << r.w << "x" << r.h;
        // A finger near the real top-right corner of the screen finds it.
        EXPECT_EQ(UIEvents::ObjectUnder({float(r.w) - 20.f * r.w / r.activeW, 20.f * r.h / r.activeH}), home);
    }
}

// An anchor places its entity again only when something it stands on changed: nothing
// moves (and nothing below is marked changed) on a still frame, while a change of the camera's
// view, the camera moving, the entity pushed away or its parent moving each bring it back.
TEST(UIAnchor, PlacesAgainOnlyWhenSomethingItDependsOnChanged) {
    EngineHarness h;
    h.Spawn(R"({"entities":[
      {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
      {"id":2,"parent":1,"name":"Bar","layer":"UI"},
      {"id":3,"parent":2,"name":"Home","layer":"UI",
       "components":[{"type":"UIWidget","width":80,"height":80},{"type":"UIAnchor","side":"TopRight","pixelOffset":[-10,-10]}]},
      {"id":4,"parent":3,"name":"Badge","layer":"UI","components":[{"type":"UIWidget","width":20,"height":20}]}]})");
    h.Frames(2);
    Transform& home = Scene::Get().Find("Home")->transform();
    Transform& badge = Scene::Get().Find("Badge")->transform();
    Transform& bar = Scene::Get().Find("Bar")->transform();
    auto expectAt = [&](float x, float y, const char* when) {
        EXPECT_NEAR(home.position().x, x, 1e-2) << when;
        EXPECT_NEAR(home.position().y, y, 1e-2) << when;
    };
    expectAt(502, 374, "at first");
    // Badge hangs below the anchored Home, so its version shows whether the anchor touched Home's
    // transform during the still frames.
    const uint64_t still = badge.version();
    h.Frames(3);
    EXPECT_EQ(badge.version(), still) << "a still frame marks nothing below the anchor changed";

    UIRoot* root = UIRoot::Find();
    root->manualWidth = 800;  // a smaller design screen: the camera shows 800 x 600 units
    root->manualHeight = 600;
    h.Frame();
    expectAt(390, 290, "the camera's view changed");
    home.localPosition({0, 0, 0});  // pushed by someone else
    h.Frame();
    expectAt(390, 290, "pushed away");
    // expectAt reads world positions: with the parent at (-300, -200), Home needs the local
    // position (690, 490) to stay in the corner.
    bar.localPosition({-300, -200, 0});
    h.Frame();
    expectAt(390, 290, "its parent moved");
    root->camera()->transform().localPosition({100, 0, -1000});
    h.Frame();
    expectAt(490, 290, "the camera moved");
}

// The scroll view finds its content again when the tree below it changes: a widget added
// while it rests is part of what must stay in view, a deactivated one no longer is.
TEST(UIScrollView, NoticesContentAddedOrHiddenWhileAtRest) {
    EngineHarness h;
    h.Spawn(R"({"entities":[
      {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
      {"id":2,"parent":1,"name":"Row","layer":"UI",
       "components":[{"type":"UIScrollView","movement":"Horizontal","clipCenter":[0,0],"clipSize":[400,200]}]},
      {"id":3,"parent":2,"name":"First","layer":"UI","transform":{"position":[-150,0,0]},
       "components":[{"type":"UIWidget","width":100,"height":100}]}]})");
    h.Frames(3);
    auto* view = Scene::Get().Find("Row")->GetComponent<UIScrollView>();
    // First spans x -200 to -100, flush with the left edge of the 400-unit clip area and narrower
    // than it, so nothing has to move.
    EXPECT_EQ(view->Overshoot(), (Vec2{0, 0}));
    // Far to the left: the content is now wider than the view, so at rest its right edge
    // belongs at the view's right edge, 300 units to the right.
    Entity* far = Entity::Create("Far", Scene::Get().Find("Row"));
    far->layer = far->parent()->layer;
    far->transform().localPosition({-600, 0, 0});
    far->AddComponent<UIWidget>()->width = 100;
    // Far spans -650 to -550, which makes the content 550 units wide with its right edge at -100;
    // reaching the clip's edge at 200 takes 300. No frame is stepped in between, so Overshoot
    // itself must notice the new child.
    EXPECT_NEAR(view->Overshoot().x, 300, 1e-3);
    far->SetActive(false);
    EXPECT_EQ(view->Overshoot(), (Vec2{0, 0}));
}

TEST(UIRoot, KeepsItsLayerToItsOwnCameraAndAddsChildrenTheUIWay) {
    EngineHarness h;
    // This camera exists before the UI root is spawned, so the root has to take the UI layer out
    // of its mask while leaving layer 0 in.
    Entity* world = Entity::Create("Main Camera");
    auto* main = world->AddComponent<Camera>();
    h.Spawn(R"({"entities":[{"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]}]})");
    h.Frame();
    int ui = LayerFromName("UI");
    EXPECT_FALSE(main->SeesLayer(ui));
    EXPECT_TRUE(main->SeesLayer(0));
    EXPECT_EQ(UIRoot::Find()->camera()->cullingMask, 1 << ui);

    auto doc = Document::Parse(R"({"entities":[
      {"id":1,"name":"ConfirmView","transform":{"position":[300,40,0],"scale":[2,2,2]},
       "components":[{"type":"UIWidget"}]},
      {"id":2,"parent":1,"name":"Text","components":[{"type":"UIWidget"}]}]})", "confirm");
    ASSERT_NE(doc, nullptr);
    // The document puts its top entity at (300, 40) with scale 2 and names no layers. AddChild
    // resets it to the parent's origin with scale 1 and gives the parent's layer to the whole
    // branch, Text included.
    Entity* view = UIRoot::AddChild(UIRoot::Find()->entity(), *doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), &UIRoot::Find()->entity());
    EXPECT_EQ(view->layer, ui);
    EXPECT_EQ(view->FindChild("Text")->layer, ui);
    EXPECT_EQ(view->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(view->transform().localScale(), (Vec3{1, 1, 1}));
}

// Gives a test two white 100 x 100 pictures: Inner, below the panel and centred at pixel (312,
// 384), and Outside, not below it, at (712, 384). Group, between Panel and Inner, has no widget,
// so alpha has to pass through a plain entity.
class UIPixels : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<EngineHarness>();
        h->Spawn(R"({"entities":[
          {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
          {"id":2,"parent":1,"name":"Panel","layer":"UI","components":[{"type":"UIWidget","width":10,"height":10}]},
          {"id":3,"parent":2,"name":"Group","layer":"UI","transform":{"position":[-200,0,0]}},
          {"id":4,"parent":3,"name":"Inner","layer":"UI","components":[{"type":"UITexture","width":100,"height":100}]},
          {"id":5,"parent":1,"name":"Outside","layer":"UI","transform":{"position":[200,0,0]},
           "components":[{"type":"UITexture","width":100,"height":100}]}]})");
        auto white = Texture::Create(4, 4, {255, 255, 255, 255});
        Scene::Get().Find("Inner")->GetComponent<UITexture>()->mainTexture(white);
        Scene::Get().Find("Outside")->GetComponent<UITexture>()->mainTexture(white);
        h->Frame();
        Camera* cam = UIRoot::Find()->camera();
        // White over opaque black makes a pixel's red value the picture's alpha times 255.
        cam->clearFlags = Camera::ClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
    }
    std::unique_ptr<EngineHarness> h;
};

TEST_F(UIPixels, AParentWidgetsAlphaReachesItsChildrenThroughPlainEntities) {
    ASSERT_NE(RenderSystem::Get(), nullptr);
    EXPECT_NEAR(PixelAt(312, 384).r, 255, 2);
    Scene::Get().Find("Panel")->GetComponent<UIWidget>()->alpha(0.5f);
    EXPECT_NEAR(PixelAt(312, 384).r, 128, 3);
    EXPECT_NEAR(PixelAt(712, 384).r, 255, 2);  // not below the panel
    EXPECT_NEAR(PixelAt(312, 300).r, 0, 2);    // off the picture

    // A fade of the panel fades what is below it.
    TweenAlpha::Begin(*Scene::Get().Find("Panel"), 1.f, 0.f);
    // The fade starts at the 0.5 set above, so halfway to 0 the panel's alpha is 0.25 and the
    // pixel 0.25 * 255, about 64.
    h->Frames(30);
    EXPECT_NEAR(Scene::Get().Find("Inner")->GetComponent<UIWidget>()->finalAlpha(), 0.25f, 1e-3);
    EXPECT_NEAR(PixelAt(312, 384).r, 64, 3);
    h->Frames(30);
    EXPECT_NEAR(PixelAt(312, 384).r, 0, 2);
    EXPECT_NEAR(PixelAt(712, 384).r, 255, 2);
}

TEST(UILabel, TakesTheSizeOfItsTextAndDrawsIt) {
    EngineHarness h;
    h.Spawn(R"({"entities":[
      {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
      {"id":2,"parent":1,"name":"Sum","layer":"UI","components":[{"type":"UILabel","text":"12","fontSize":64}]}]})");
    h.Frame();
    auto* label = Scene::Get().Find("Sum")->GetComponent<UILabel>();
    int w2 = label->width;
    EXPECT_GT(w2, 20);
    EXPECT_GE(label->height, 60);
    // Setting the text measures it again at once: the width is read next with no frame in between.
    // The longer text must come out more than twice as wide as "12".
    label->text("12 + 7");
    EXPECT_GT(label->width, 2 * w2);
    Camera* cam = UIRoot::Find()->camera();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    RenderSystem::Get()->DrawFrame();
    auto frame = RenderSystem::Get()->ReadScreen();
    ASSERT_NE(frame, nullptr);
    int lit = 0;
    // Scans the label's width and 80 rows around the screen's centre, with the same bottom-up flip
    // as PixelAt; a pixel with red above 128 adds one.
    for (int y = 384 - 40; y < 384 + 40; ++y)
        for (int x = 512 - label->width / 2; x < 512 + label->width / 2; ++x)
            lit += frame->GetPixel32(x, frame->height() - 1 - y).r > 128;
    EXPECT_GT(lit, 200);  // glyph pixels where the label stands
}

TEST(UIScrollView, DragsScrollTheColumnClipItAndDoNotTapItsItems) {
    EngineHarness h;
    // A 200-unit-high view over five 100-unit items, the first at the top.
    h.Spawn(R"({"entities":[
      {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
      {"id":2,"parent":1,"name":"Column","layer":"UI",
       "components":[{"type":"UIScrollView","movement":"Vertical","clipCenter":[0,0],"clipSize":[400,200]}]},
      {"id":3,"parent":2,"name":"Item 0","layer":"UI","transform":{"position":[0,50,0]},"components":[{"type":"UIWidget","width":300,"height":100,"collider":true}]},
      {"id":4,"parent":2,"name":"Item 1","layer":"UI","transform":{"position":[0,-50,0]},"components":[{"type":"UIWidget","width":300,"height":100,"collider":true}]},
      {"id":5,"parent":2,"name":"Item 2","layer":"UI","transform":{"position":[0,-150,0]},"components":[{"type":"UIWidget","width":300,"height":100,"collider":true}]},
      {"id":6,"parent":2,"name":"Item 3","layer":"UI","transform":{"position":[0,-250,0]},"components":[{"type":"UIWidget","width":300,"height":100,"collider":true}]},
      {"id":7,"parent":2,"name":"Item 4","layer":"UI","transform":{"position":[0,-350,0]},"components":[{"type":"UIWidget","width":300,"height":100,"collider":true}]}]})");
    std::vector<std::string> taps;
    for (int i = 0; i < 5; ++i) {
        Entity* item = Scene::Get().Find("Item " + std::to_string(i));
        UIEventListener::Get(*item)->onClick.Add(*item, [&taps](Entity& e) { taps.push_back(e.name); });
    }
    h.Frame();
    // The clip area covers y -100 to 100, so Item 0 and Item 1 fill it at first. The content runs
    // from 100 down to -400, so the column can rise by 300 before the last item's bottom meets the
    // clip's lower edge.
    Entity* column = Scene::Get().Find("Column");
    // Item 2 lies below the clip area: a finger there finds nothing.
    EXPECT_EQ(UIEvents::ObjectUnder({512, 384 + 150}), nullptr);
    h.Down(0, 512, 384 + 50);
    h.Up(0, 512, 384 + 50);
    h.Frames(2);
    EXPECT_EQ(taps, (std::vector<std::string>{"Item 1"}));

    // Drag up by 200 pixels over three frames: the column follows; the release taps nothing.
    taps.clear();
    h.Down(0, 512, 384 + 50);
    h.Frame();
    for (int y : {384, 334, 284, 234}) {
        h.Move(0, 512, float(y));
        h.Frame();
    }
    EXPECT_NEAR(column->transform().localPosition().y, 200, 1e-3);
    h.Frames(10);  // held still, then lifted: no glide
    h.Up(0, 512, 234);
    h.Frames(10);
    EXPECT_NEAR(column->transform().localPosition().y, 200, 1.f);
    EXPECT_TRUE(taps.empty());
    // Raised by 200, Item 3 goes from y -250 to -50, which is under this finger.
    EXPECT_EQ(UIEvents::ObjectUnder({512, 384 + 50})->name, "Item 3");

    // Flung past the end it glides, then springs back to show the last item at the bottom.
    h.Down(0, 512, 384);
    h.Frame();
    // Four moves of 80 pixels add up to 320 on top of the 200 already scrolled, well past the
    // limit of 300.
    for (int i = 1; i <= 4; ++i) {
        h.Move(0, 512, 384.f - 80 * i);
        h.Frame();
    }
    h.Up(0, 512, 384 - 320);
    h.Frames(3);
    EXPECT_GT(column->transform().localPosition().y, 300);
    h.Seconds(2);
    // At 300 the content's bottom edge, -400 + 300, sits on the clip's lower edge at -100, which
    // is why Overshoot ends at zero.
    EXPECT_NEAR(column->transform().localPosition().y, 300, 0.5f);
    EXPECT_EQ(column->GetComponent<UIScrollView>()->Overshoot(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace sr::test

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Atlas.h"
#include "engine/ui/UISprite.h"

namespace sr::test {
namespace {

// An atlas "ui" with a 20 x 10 red region and a 10 x 10 blue one.
void WriteUIAtlas(const TempDir& assets) {
    const std::string root = assets.string();
    std::filesystem::create_directories(root + "/resources/Atlases");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    // These rectangles must agree with the regions in the JSON below, since the sprites are found
    // in the picture by those numbers.
    SDL_Rect red{0, 0, 20, 10}, blue{20, 0, 10, 10};
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, (root + "/resources/Atlases/ui.png").c_str());
    SDL_FreeSurface(s);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns.
    std::ofstream(root + "/resources/Atlases/ui.json") << R"({"image":"ui.png","width":32,"height":16,"regions":{
        "red":{"x":0,"y":0,"w":20,"h":10,"pivot":[0.5,0.5]},
        "blue":{"x":20,"y":0,"w":10,"h":10,"pivot":[0.5,0.5]}}})";
}

TEST(UISprite, DrawsItsAtlasSpriteInDepthOrderAndTheTopOneIsTheOneTouched) {
    const TempDir assets("ui");
    WriteUIAtlas(assets);
    // Atlases are cached outside the harness, so an "ui" loaded earlier could otherwise be found
    // in place of the one just written.
    Atlas::ClearCache();
    {
        // The harness lives in an inner block so that it is gone before the cache is cleared; the
        // folder, declared outside, is removed last.
        EngineOptions o = EngineHarness::Defaults();
        o.assetsDir = assets.string();
        EngineHarness h(o);
        h.Spawn(R"({"entities":[
          {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
          {"id":2,"parent":1,"name":"Red","layer":"UI",
           "components":[{"type":"UISprite","atlas":"ui","spriteName":"red","width":200,"height":100,"depth":1,"collider":true}]},
          {"id":3,"parent":1,"name":"Blue","layer":"UI","transform":{"position":[100,0,0]},
           "components":[{"type":"UISprite","atlas":"ui","spriteName":"blue","depth":2,"collider":true}]}]})");
        h.Frame();
        auto* blue = Scene::Get().Find("Blue")->GetComponent<UISprite>();
        blue->MakePixelPerfect();
        EXPECT_EQ(blue->width, 10);
        EXPECT_EQ(blue->height, 10);
        blue->width = blue->height = 100;
        Camera* cam = UIRoot::Find()->camera();
        cam->clearFlags = Camera::ClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};

        // Red spans x 412..612, blue 562..662 (screen), blue above.
        Color32 left = PixelAt(450, 384), overlap = PixelAt(590, 384), right = PixelAt(640, 384);
        // Pixel 450 is red alone, 590 lies in the shared strip from 562 to 612, and 640 is blue
        // alone. The limits of 240 and 10 leave room for small colour differences.
        EXPECT_TRUE(left.r > 240 && left.b < 10) << int(left.r) << "," << int(left.b);
        EXPECT_TRUE(overlap.b > 240 && overlap.r < 10) << int(overlap.r) << "," << int(overlap.b);
        EXPECT_TRUE(right.b > 240) << int(right.b);
        EXPECT_EQ(UIEvents::ObjectUnder({590, 384})->name, "Blue");

        // Swapped depths: red is drawn over blue and takes the touch.
        blue->depth(0);
        Color32 swapped = PixelAt(590, 384);
        EXPECT_TRUE(swapped.r > 240 && swapped.b < 10) << int(swapped.r) << "," << int(swapped.b);
        EXPECT_EQ(UIEvents::ObjectUnder({590, 384})->name, "Red");

        // A sprite changed by name shows the new picture; an unknown name warns and draws nothing.
        auto* red = Scene::Get().Find("Red")->GetComponent<UISprite>();
        red->spriteName("blue");
        Color32 renamed = PixelAt(450, 384);
        EXPECT_TRUE(renamed.b > 240 && renamed.r < 10);
        red->spriteName("purple");
        EXPECT_EQ(red->sprite(), nullptr);
        EXPECT_TRUE(h.LogContains("no sprite 'purple'"));
        // Blue does not reach pixel 450, so without a sprite in Red the black background shows
        // there.
        Color32 gone = PixelAt(450, 384);
        EXPECT_TRUE(gone.r < 10 && gone.b < 10);
    }
    Atlas::ClearCache();
}

}  // namespace
}  // namespace sr::test
