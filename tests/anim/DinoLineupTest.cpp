// The seven dinosaurs drawn through the sprite path by the exact software rasteriser: each
// stands where its entity is, in its own colour, and nothing spills between them. With
// SR_SHOTS_DIR set the frames are kept as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineHarness.h"
#include "MainCamera.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace sr::test {
namespace {

// Half the height, 200 pixels, covers 1.4 world units, so one unit is about 143 pixels and the
// spacing of 1.75 units is 250 pixels. The seven figures then stand at columns 150 to 1650, inside
// the 1800 pixel width.
constexpr int kW = 1800, kH = 400;
constexpr float kHalfHeight = 1.4f, kSpacing = 1.75f;
const Color32 kSky{96, 104, 120, 255};  // slate: unlike any part's colour

class DinoLineup : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the harness is made and removed after it is gone, so the engine sees the same
        // value for its whole life and later tests in this process do not inherit it.
        setenv("SR_HEADLESS_RENDERER", "software", 1);
        EngineOptions o = EngineHarness::Defaults();
        o.width = kW;
        o.height = kH;
        h = std::make_unique<EngineHarness>(o);
        ASSERT_NE(RenderSystem::Get(), nullptr);
        // The camera looks at y = 0.1, which puts the entities' origins a little below the middle
        // of the picture.
        OrthoMainCamera(kHalfHeight, {0, 0.1f, -10})->backgroundColor = kSky.ToColor();
        for (int i = 0; i < 7; ++i) {
            Entity* e = Entity::Create("dino_" + std::to_string(i));
            e->transform().localPosition({(i - 3) * kSpacing, 0, 0});
            auto* a = e->AddComponent<SkeletonAnimation>();
            a->skeletonData = "Animations/dino_" + std::to_string(i);
            a->animationName = "dengdai";
            dinos.push_back(a);
        }
        h->Frame();
    }
    void TearDown() override {
        h.reset();
        unsetenv("SR_HEADLESS_RENDERER");
    }
    void Draw(const char* shot) {
        RenderSystem::Get()->DrawFrame();
        frame = RenderSystem::Get()->ReadScreen();
        ASSERT_TRUE(frame);
        if (const char* dir = std::getenv("SR_SHOTS_DIR"))
            RenderSystem::Get()->SaveScreenshot(std::string(dir) + "/" + shot + ".png");
    }
    // Takes y counted from the top and flips it for the texture, whose rows count from the bottom:
    // y = 0 reads row 399 of 400.
    Color32 At(int x, int y) const { return frame->GetPixel32(x, frame->height() - 1 - y); }
    // Screen column of a world x.
    static int Column(float x) { return int(kW / 2 + x * (kH / 2) / kHalfHeight); }
    // Counts the pixels in a half-open rectangle whose three channel differences from the sky add
    // up to more than 30. The threshold keeps tiny colour differences out of the count.
    int Drawn(int x0, int x1, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Color32 c = At(x, y);
                n += std::abs(c.r - kSky.r) + std::abs(c.g - kSky.g) + std::abs(c.b - kSky.b) > 30;
            }
        return n;
    }
    std::unique_ptr<EngineHarness> h;
    std::vector<SkeletonAnimation*> dinos;
    std::shared_ptr<Texture> frame;
};

TEST_F(DinoLineup, EachDinosaurStandsInItsPlace) {
    Draw("dinos_standing");
    const float pxPerUnit = kH / 2 / kHalfHeight;
    // Rows from 1 unit above the middle to 0.7 below it, about 58 to 300. Rows grow downwards
    // here, so up is a subtraction.
    int rowTop = kH / 2 - int(1.0f * pxPerUnit), rowBottom = kH / 2 + int(0.7f * pxPerUnit);
    for (int i = 0; i < 7; ++i) {
        int cx = Column((i - 3) * kSpacing);
        // The body covers the entity's origin; the whole figure is a good lump of pixels.
        int originY = kH / 2 + int(0.1f * pxPerUnit);
        Color32 body = At(cx, originY);
        EXPECT_GT(std::abs(body.r - kSky.r) + std::abs(body.g - kSky.g) + std::abs(body.b - kSky.b), 60)
            << "dino " << i << " body " << int(body.r) << "," << int(body.g) << "," << int(body.b);
        // The box is 80 columns by about 242 rows, some 19,000 pixels, of which the figure has to
        // fill roughly a sixth.
        EXPECT_GT(Drawn(cx - 40, cx + 40, rowTop, rowBottom), 3000) << "dino " << i;
    }
    // Between neighbours (tail tips aside) the sky shows through.
    for (int i = 0; i < 6; ++i) {
        int gap = Column((i - 3) * kSpacing + kSpacing / 2);
        // The strip is 4 columns wide over the full height, 1600 pixels, so less than an eighth of
        // it may be covered.
        EXPECT_LT(Drawn(gap - 2, gap + 2, 0, kH), 200) << "gap " << i;
    }
}

TEST_F(DinoLineup, PosesMoveTheParts) {
    Draw("dinos_rest");
    // Holds on to the first picture, since the next Draw puts another one in `frame`.
    auto before = frame;
    const std::pair<const char*, float> poses[] = {{"jinzhang", 0.3f}, {"chaojikaixin", 0.9f}, {"dianjixiaoguo", 0.22f},
                                                   {"xiangshangkan", 0.8f}, {"likai", 0.3f}, {"chi", 0.17f},
                                                   {"dazhaohu", 0.45f}};
    for (int i = 0; i < 7; ++i) {
        dinos[size_t(i)]->SetAnimation(0, poses[i].first, false);
        // Without this a cross-fade could still blend in the standing pose at the short times used
        // here.
        dinos[size_t(i)]->state()->GetCurrent(0)->mixDuration = 0;
    }
    for (int i = 0; i < 7; ++i) {
        AnimationState* s = dinos[size_t(i)]->state();
        // The state is moved to the chosen time by hand and written to the skeleton, so each
        // figure shows its own moment regardless of frame length.
        s->Update(poses[i].second);
        s->Apply(*dinos[size_t(i)]->skeleton());
        dinos[size_t(i)]->enabled(false);  // hold the pose for the picture
    }
    Draw("dinos_posed");
    for (int i = 0; i < 7; ++i) {
        int cx = Column((i - 3) * kSpacing);
        int changed = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = cx - 60; x < cx + 60; ++x) {
                // At reads the newest frame, so the older one is read directly with the same row
                // flip.
                Color32 a = At(x, y), b = before->GetPixel32(x, kH - 1 - y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
            }
        // More than 400 of the 48,000 pixels in the 120 by 400 box have to differ, which a changed
        // pose reaches and slight rounding does not.
        EXPECT_GT(changed, 400) << "dino " << i << " in " << poses[i].first;
    }
}

}  // namespace
}  // namespace sr::test
