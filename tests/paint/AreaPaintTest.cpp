// The canvas component in a real headless engine: its quad and feedback, the per-frame pointer
// handling (held, moved, off and back on, released anywhere, several fingers), the throttles,
// the colour rules of the scatter tools, stickers, and stamps that fall off the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PaintFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace sr::test {
namespace {

using Mode = AreaPaint::DrawMode;

std::shared_ptr<Texture> SolidTexture(int w, int h, Color32 c) { return Texture::Create(w, h, c); }

// Alpha rising from the edge to the middle: a soft round brush.
std::shared_ptr<Texture> SoftTexture(int size) {
    // Pixels start fully transparent; the loop then makes them white, so only the alpha carries
    // the brush's shape.
    auto t = Texture::Create(size, size, {0, 0, 0, 0});
    const float r = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre and divided by the radius, so 0 is the
            // middle and 1 the rim. For size 8, pixel (3, 3) lies 0.71 / 4 = 0.18 out and gets
            // alpha 209, while the corner (0, 0) at 1.24 is clamped to 0.
            float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(std::clamp(1.f - d, 0.f, 1.f) * 255)});
        }
    return t;
}

TEST_F(PaintTest, StartBuildsTheQuadItsCollisionShapeMaterialAndThePencil) {
    AreaPaint& p = MakeCanvas(40, 20);
    auto* filter = p.GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_EQ(filter->mesh->name, "Mesh Filter");
    // For 40 x 20 pixels this gives half sizes of 0.2 and 0.1 units.
    const float W = 40 * 0.01f * 0.5f, H = 20 * 0.01f * 0.5f;  // 100 canvas pixels a unit, centred
    // The corners run bottom left, top left, top right, bottom right; the two triangles below
    // share the diagonal from corner 0 to corner 2.
    const std::vector<Vec3> quad{{-W, -H, 0}, {-W, H, 0}, {W, H, 0}, {W, -H, 0}};
    EXPECT_EQ(filter->mesh->vertices, quad);
    EXPECT_EQ(filter->mesh->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_NE(p.GetComponent<MeshCollider>(), nullptr);
    // The collider must have the same corners as the visible quad, or pointer hits would land on
    // other pixels than the ones seen under the finger.
    EXPECT_EQ(p.GetComponent<MeshCollider>()->vertices, quad);
    auto* renderer = p.GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial);
    EXPECT_EQ(renderer->sharedMaterial->shader, "Tarvel/Area Paint");
    EXPECT_EQ(renderer->sharedMaterial->GetTexture("_PaintTex"), tex);
    EXPECT_EQ(p.GetPaintTexture(), tex);
    EXPECT_EQ(p.m_PaintTexWidth, 40);
    EXPECT_EQ(p.m_PaintTexHeight, 20);
    // The pencil of radius 5, its effect waiting and its sound set.
    EXPECT_EQ(p._DrawMode(), Mode::Pencil);
    // The brush is as wide as the diameter, twice the radius of 5.
    EXPECT_EQ(p.m_BrushWidth, 10);
    ASSERT_TRUE(p.m_ParticleGO && p.m_ParticlePS);
    EXPECT_EQ(p.m_ParticleGO->parent(), &p.entity());
    EXPECT_FALSE(p.m_ParticlePS->isPlaying());
    // The effect waits with its rate at zero, and its original rate is kept in
    // m_ParticleStartRate, from which the rate while painting is worked out.
    EXPECT_EQ(p.m_ParticlePS->emissionRate, 0);
    EXPECT_GT(p.m_ParticleStartRate, 0);
    ASSERT_TRUE(p.m_AudioSource);
    EXPECT_EQ(p.m_AudioGO->name, "Audio");
    ASSERT_TRUE(p.m_AudioSource->clip());
    EXPECT_TRUE(p.m_AudioSource->loop);
    EXPECT_FALSE(p.m_AudioSource->isPlaying());
    // Every new tool swaps the effect for its own default.
    Ref<Entity> pencilEffect = p.m_ParticleGO;
    p.UseSpray(SoftTexture(8));
    // The Ref turns false once its entity is destroyed, so the swap is visible without waiting for
    // a frame.
    EXPECT_FALSE(pencilEffect) << "the old effect is destroyed at once";
    ASSERT_TRUE(p.m_ParticleGO);
    EXPECT_EQ(p.m_ParticleGO->name, "SprayParticle");
    EXPECT_EQ(p.m_AudioSource->clip(), AudioClip::Load("Area Paint/spray"));
}

TEST_F(PaintTest, APointerHeldStillStampsOnceAndUploadsOnlyInFramesThatPainted) {
    MakeCanvas(40, 20);
    const auto before = Pixels();
    Down(20, 10);
    h.Frame();
    const uint64_t afterPress = tex->version();
    h.Frames(4);
    EXPECT_EQ(Pixels(), Expected(before, {{20, 10}}));
    // The version rises in each held frame even though the pixels still show a single stamp.
    EXPECT_EQ(tex->version(), afterPress + 4) << "one upload a frame while held";
    EXPECT_FALSE(paint->m_NeedUpdate);
    Up(20, 10);
    h.Frame();
    // Taken after the frame that handles the release, so that an upload in that frame is not
    // counted against the idle ones.
    const uint64_t released = tex->version();
    h.Frames(3);
    EXPECT_EQ(tex->version(), released) << "no stamps, no uploads";
}

TEST_F(PaintTest, ShortMovesLeaveSingleStampsAndLongOnesAreFilledAlongTheLine) {
    MakeCanvas(60, 20);
    const auto before = Pixels();
    Down(10, 10);
    h.Frame();
    // The first stamp is at 10, so each step is 5 pixels; a line is drawn only for a longer move.
    for (int x : {15, 20, 25}) {  // exactly _BrushSize apart: no line
        Move(float(x), 10);
        h.Frame();
    }
    EXPECT_EQ(Pixels(), Expected(before, {{10, 10}, {15, 10}, {20, 10}, {25, 10}}));
    Move(45, 10);
    h.Frame();
    // The jump from 25 to 45 is 20 pixels. Its end point gets a stamp of its own, besides those
    // along the line.
    std::vector<std::pair<int, int>> points{{10, 10}, {15, 10}, {20, 10}, {25, 10}, {45, 10}};
    // The ends are pixel centres, hence the added halves. The expected points come from WalkLine
    // itself, so what is tested is that the canvas passes it the right start, end and step.
    paint::WalkLine({25.5f, 10.5f}, {45.5f, 10.5f}, 5, [&](int x, int y) { points.emplace_back(x, y); });
    // Five points were listed by hand, so this demands at least two from the walk; an empty walk
    // would make the comparison below meaningless.
    EXPECT_GT(points.size(), 6u);
    EXPECT_EQ(Pixels(), Expected(before, points));
}

TEST_F(PaintTest, AStrokeThatLeavesAndComesBackIsNotJoinedAcrossTheGap) {
    MakeCanvas(60, 20);
    const auto before = Pixels();
    Down(5, 10);
    h.Frame();
    OffCanvasMove();
    h.Frame();
    // This flag is what breaks the stroke: the next point on the canvas starts afresh and does not
    // continue from the last one.
    EXPECT_TRUE(paint->m_HitOutside);
    Move(50, 10);
    h.Frame();
    EXPECT_FALSE(paint->m_HitOutside);
    // The two points are 45 pixels apart, far more than the 5 that would normally call for a
    // filled line.
    EXPECT_EQ(Pixels(), Expected(before, {{5, 10}, {50, 10}}));
    Up(50, 10);
    h.Frame();
}

TEST_F(PaintTest, AStrokeStartedOffTheCanvasBeginsAtItsFirstPointOnIt) {
    MakeCanvas(60, 20);
    const auto before = Pixels();
    // These are raw screen pixels beside the canvas, where the fixture's own Down takes canvas
    // pixels.
    h.Down(0, 20, 20);
    h.Frame();
    h.Frame();
    EXPECT_EQ(Pixels(), before);
    Move(40, 10);
    h.Frame();
    // One stamp only: the place of the press must not serve as the start of a line.
    EXPECT_EQ(Pixels(), Expected(before, {{40, 10}}));
}

TEST_F(PaintTest, OnlyThePrimaryFingerPaintsAndAFingerTakingOverStartsAFreshStroke) {
    MakeCanvas(60, 20);
    const auto before = Pixels();
    Down(5, 10, 0);
    Down(50, 10, 1);
    h.Frame();
    // Finger 1 is down on the canvas as well, but leaves no mark while finger 0 is held.
    EXPECT_EQ(Pixels(), Expected(before, {{5, 10}}));
    Up(5, 10, 0);
    h.Frame();
    h.Frame();  // finger 1 is the primary pointer now, still held at its point
    EXPECT_EQ(Pixels(), Expected(before, {{5, 10}, {50, 10}})) << "nothing drawn between the two fingers";
    Up(50, 10, 1);
    h.Frame();
}

TEST_F(PaintTest, TransparentCanvasNeverTakesPaintAndNoToolWritesAlpha) {
    auto design = Texture::Create(60, 30, {90, 80, 70, 200});
    // The left half becomes fully transparent but keeps a colour of its own, so a tool that
    // wrongly wrote colour there would be noticed even with the alpha untouched.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) design->SetPixel32(x, y, {1, 2, 3, 0});
    MakeCanvas(60, 30);
    paint->ReadPaintTex(design);
    const auto before = Pixels();
    auto soft = SoftTexture(12);
    // One stroke across both halves. The height follows x % 30, so the step from (26, 26) to (30,
    // 0) is a long jump, and its line crosses the border between transparent and opaque canvas.
    auto sweep = [&] {
        Down(2, 15);
        h.Frame();
        for (int x = 6; x < 60; x += 4) {
            Move(float(x), float(x % 30));
            h.Frame();
        }
        Up(58, 15);
        h.Frame();
        // Without this wait the next tool's first stamp could be held back by the time of the last
        // one.
        h.Seconds(0.3);  // past the throttles
    };
    paint->UsePencil(6);
    sweep();
    paint->UseBrush(soft, {0, 200, 0, 255}, nullptr, nullptr);
    sweep();
    paint->UseSpray(soft);
    sweep();
    paint->UseScatter(soft, std::vector<Color32>{{255, 0, 0, 255}, {0, 0, 255, 255}}, nullptr, nullptr);
    sweep();
    paint->UseScatterPro(std::vector<std::shared_ptr<Texture>>{soft, SolidTexture(5, 9, {0, 0, 0, 255})},
                         std::vector<Color32>{{5, 5, 5, 255}}, 1, 1, nullptr, nullptr);
    sweep();
    paint->UseWipe(SolidTexture(3, 3, {0, 0, 0, 255}), 20, {250, 250, 0, 255}, nullptr, nullptr);
    sweep();
    const auto after = Pixels();
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // Four bytes a pixel, row after row: pixel (30, 1) starts at (60 + 30) * 4 = 360, and
            // its alpha is at 363.
            const size_t i = (size_t(y) * 60 + size_t(x)) * 4;
            // Checked on both halves: the opaque one has to keep its 200 under paint of alpha 255.
            ASSERT_EQ(after[i + 3], before[i + 3]) << "alpha at " << x << "," << y;
            if (x < 30) {
                ASSERT_TRUE(std::equal(&after[i], &after[i + 4], &before[i])) << x << "," << y;
            }
            // Only the first colour byte is compared, which is enough for a count. The opaque half
            // has 900 pixels, and more than 200 must differ, so that the checks above cannot pass
            // just because nothing was painted.
            changed += after[i] != before[i];
        }
    EXPECT_GT(changed, 200) << "the opaque half was painted";
}

TEST_F(PaintTest, ReleasingAnywhereStopsTheEffectAndTheSound) {
    MakeCanvas(40, 20);
    Down(20, 10);
    h.Frames(3);
    ASSERT_TRUE(paint->m_ParticlePS->isPlaying());
    const float rate = paint->m_ParticlePS->emissionRate, base = paint->m_ParticleStartRate;
    // The rate varies between a tenth and eleven tenths of the original: 1 to 11 for a start rate
    // of 10. The small tolerance is for float rounding.
    EXPECT_GE(rate, 0.1f * base - 1e-4f);
    EXPECT_LE(rate, 1.1f * base + 1e-4f);
    EXPECT_TRUE(paint->m_AudioSource->isPlaying());
    OffCanvasMove();
    h.Frame();
    EXPECT_TRUE(paint->m_AudioSource->isPlaying()) << "off the canvas nothing is stopped until the release";
    // The release is also off the canvas, so stopping must not depend on the pointer hitting the
    // quad.
    h.Up(0, 20, 20);
    h.Frame();
    EXPECT_FALSE(paint->m_ParticlePS->isPlaying());
    EXPECT_EQ(paint->m_ParticlePS->emissionRate, 0);
    EXPECT_FALSE(paint->m_AudioSource->isPlaying());
}

TEST_F(PaintTest, StopSilencesTheToolAndPauseIgnoresThePointer) {
    MakeCanvas(40, 20);
    Down(20, 10);
    h.Frames(2);
    paint->_DrawMode(Mode::Stop);
    EXPECT_FALSE(paint->m_ParticlePS->isPlaying());
    EXPECT_FALSE(paint->m_AudioSource->isPlaying());
    // Stop holds until another tool is chosen; UsePencil below makes painting possible again.
    EXPECT_FALSE(paint->_CanPaint());
    Up(20, 10);
    h.Frame();
    paint->UsePencil(3);
    EXPECT_TRUE(paint->_CanPaint());
    const auto before = Pixels();
    paint->Pause();
    Down(10, 10);
    h.Frames(3);
    Up(10, 10);
    h.Frame();
    EXPECT_EQ(Pixels(), before);
    EXPECT_FALSE(paint->m_AudioSource->isPlaying());
    // Paused mid-stroke, what runs keeps running: the release goes unheard.
    paint->Resume();
    Down(10, 10);
    h.Frame();
    paint->Pause();
    Up(10, 10);
    h.Frame();
    // The release came while paused and was not handled, so the sound started by the press goes
    // on.
    EXPECT_TRUE(paint->m_AudioSource->isPlaying());
}

TEST_F(PaintTest, ASlowSprayStampsAtMostOnceAFifthOfASecondNearItsLastStamp) {
    MakeCanvas(200, 100);
    paint->UseSpray(SoftTexture(10));
    Down(100, 50);
    std::vector<float> stamps;
    float last = paint->m_LastDrawTime;
    for (int i = 0; i < 70; ++i) {
        // One pixel every ten frames, 6 in all, so the distance rule never lets a stamp through
        // and only the time rule is at work.
        if (i % 10 == 0) Move(100.f + float(i / 10), 50);  // creeping, well within 50 px
        h.Frame();
        // A changed m_LastDrawTime is the sign of a stamp; the assignment inside the call also
        // makes it the new value to compare with.
        if (paint->m_LastDrawTime != last) stamps.push_back(last = paint->m_LastDrawTime);
    }
    // The 70 frames last about 1.17 seconds, which has room for at least five stamps a fifth of a
    // second apart.
    ASSERT_GE(stamps.size(), 5u);
    for (size_t i = 1; i < stamps.size(); ++i) {
        EXPECT_GE(stamps[i] - stamps[i - 1], 0.2f - 1e-4f);
        // A stamp can only fall on a frame, so a gap may exceed 0.2 seconds by up to one frame of
        // 1/60.
        EXPECT_LE(stamps[i] - stamps[i - 1], 0.2f + 1.f / 60 + 1e-3f);
    }
    // A jump of 50 pixels or more is never held back.
    paint->DrawSprayBrush(170, 50);
    // The pointer had crept no further than 106, so 170 is at least 64 pixels from the last stamp.
    // It is drawn at once, and both the time and the place of the last stamp move with it.
    EXPECT_EQ(paint->m_LastDrawTime, Time::time());
    EXPECT_EQ(paint->m_LastDrawPos, (Vec2{170, 50}));
}

TEST_F(PaintTest, ScatterStampsAreNeverBrighterAndRandomColoursStayOnTheBrush) {
    // On black, any channel above zero must come from a stamp.
    MakeCanvas(300, 60, {0, 0, 0, 255});
    const Color32 ink{200, 120, 40, 255};
    paint->UseScatter(SolidTexture(6, 6, {255, 255, 255, 255}), ink, nullptr, nullptr);
    std::set<int> reds;
    for (int i = 0; i < 12; ++i) {
        paint->DrawScatterBrush(25 + 22 * i, 30);
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 60; ++y) {
                Color32 c = Pixel(x, y);
                // Each channel is held against the ink's own, since a stamp may darken the colour
                // but not lighten it.
                ASSERT_LE(c.r, ink.r);
                ASSERT_LE(c.g, ink.g);
                ASSERT_LE(c.b, ink.b);
                if (c.r) reds.insert(c.r);
            }
    }
    // Four shades in steps of 0.075: 200 * 0.775 = 155, 200 * 0.85 = 170, 200 * 0.925 = 185 and
    // 200 * 1 = 200.
    for (int r : reds) EXPECT_TRUE(r == 155 || r == 170 || r == 185 || r == 200) << r;  // 200 * {0.775 .. 1}
    const std::vector<Color32> colors{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    paint->UseScatter(SolidTexture(6, 6, {255, 255, 255, 255}), colors, nullptr, nullptr);
    for (int i = 0; i < 6; ++i) {
        // No frames pass between these calls, so the last stamp is dated far back to keep the time
        // throttle from holding the next one up.
        paint->m_LastDrawTime = -10;
        paint->DrawScatterBrush(30 + 40 * i, 30);
        // The first pixel of the brush shows the colour picked for the stamp. It has to be one of
        // the three as given, with no shading or mixing.
        const Color32 brush{paint->m_BrushPixels[0], paint->m_BrushPixels[1], paint->m_BrushPixels[2], 255};
        EXPECT_NE(std::find(colors.begin(), colors.end(), brush), colors.end());
    }
}

TEST_F(PaintTest, ScatterProShrinksEachStampByARateFromAFifthToWhole) {
    MakeCanvas(100, 100, {0, 0, 0, 255});
    const auto blank = Pixels();
    paint->UseScatterPro(SolidTexture(20, 20, {255, 255, 255, 255}), Color32{0, 255, 0, 255}, 0, 1, nullptr, nullptr);
    int smallest = 1 << 30, largest = 0;
    for (int i = 0; i < 40; ++i) {
        // Wiping the canvas before every stamp makes the count below that of a single stamp.
        tex->LoadRawTextureData(blank);
        // A last position far away gets each stamp past the throttle, although all of them land on
        // the same point.
        paint->m_LastDrawPos = {-1000, -1000};
        paint->DrawScatterProBrush(50, 50);
        int n = Painted(blank);
        smallest = std::min(smallest, n);
        largest = std::max(largest, n);
    }
    // At the lowest rate a side is 19 * 0.2 = 3.8 pixels, taken as 4, so at least 16 pixels are
    // painted; at the full rate it is 19 * 19 = 361.
    EXPECT_GE(smallest, 4 * 4) << "19 x 19 after the turn, times at least 0.2";
    EXPECT_LE(largest, 19 * 19);
    // Among 40 stamps at least two must differ in size; a rate drawn once for the whole tool would
    // make them all equal.
    EXPECT_LT(smallest, largest) << "the rate is drawn for every stamp";
}

TEST_F(PaintTest, WipeRevealsThePatternInThePaintColour) {
    MakeCanvas(40, 40);
    // Column 0 of the pattern is transparent and column 1 opaque. Repeated over the canvas, it
    // lets paint through at odd x only.
    auto checker = Texture::Create(2, 1, {0, 0, 0, 0});
    checker->SetPixel32(1, 0, {0, 0, 0, 255});
    paint->UseWipe(checker, 4, {10, 20, 250, 255}, nullptr, nullptr);
    paint->DrawWipeBrush(20, 20);
    // These columns are at most 3 from the centre, inside the radius of 4.
    for (int x = 17; x <= 23; ++x)
        EXPECT_EQ(Pixel(x, 20), x % 2 ? (Color32{10, 20, 250, 255}) : kGrey) << x;
    // Column 25 is odd, so the pattern would let it through; only its distance of 5 keeps it grey.
    EXPECT_EQ(Pixel(25, 20), kGrey) << "outside the disc";
    const auto before = Pixels();
    // A pattern that is transparent everywhere reveals nothing, even along a line across the whole
    // canvas.
    paint->UseWipe(Texture::Create(3, 3, {0, 0, 0, 0}), 6, nullptr, nullptr);
    paint->DrawWipeLine({2, 2}, {38, 38});
    EXPECT_EQ(Pixels(), before);
}

TEST_F(PaintTest, StampsPartlyOrWhollyOffTheCanvasAreClipped) {
    MakeCanvas(30, 20);
    const auto before = Pixels();
    paint->UsePencil(4);
    // The centre is one pixel left of the canvas, but a radius of 4 still reaches the first
    // columns.
    paint->DrawBrush(-1, 10);
    EXPECT_NE(Pixel(0, 10), kGrey);
    // Pixel (29, 9) is stored right before (0, 10): 9 * 30 + 29 = 299 and 10 * 30 = 300. A stamp
    // that was not clipped at column 0 would spill into it.
    EXPECT_EQ(Pixel(29, 9), kGrey) << "never wraps to the end of the row below";
    // One centre beyond each of the four sides, and one so far off that a pixel index worked out
    // before clipping would lie well outside the buffer.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-50, 5}, {5, -50}, {80, 5}, {5, 80}, {-1000000, 1000000}}) {
        auto now = Pixels();
        paint->DrawBrush(x, y);
        paint->DrawSprayBrush(x, y);
        paint->DrawWipeBrush(x, y);
        EXPECT_EQ(Pixels(), now) << x << "," << y;
    }
    paint->UseScatterPro(SoftTexture(16), Color32{0, 0, 0, 255}, 1, 1, nullptr, nullptr);
    // Keeps the distance to the last stamp large, so the throttle lets this one through.
    paint->m_LastDrawPos = {-1000, -1000};
    // The last pixel of the canvas: most of the stamp hangs over two edges at once.
    paint->DrawScatterProBrush(29, 19);
    // Both ends are off the canvas, but the line between them crosses it.
    paint->DrawLine({-40, -40}, {70, 60});
    EXPECT_NE(Pixels(), before);
}

TEST_F(PaintTest, StickersStampPixelForPixelAndMissingTheCanvasChangesNothing) {
    MakeCanvas(40, 20);
    auto sticker = Texture::Create(4, 2, {0, 0, 0, 0});
    // The opaque row has reds of 0, 50, 100 and 150, so a shifted or mirrored sticker would show;
    // row 0 stays transparent.
    for (int x = 0; x < 4; ++x) sticker->SetPixel32(x, 1, {uint8_t(50 * x), 7, 9, 255});
    paint->UsePaster(sticker, false);
    const auto before = Pixels();
    // Held on the canvas in sticker mode: no stamps, no effect, no sound.
    Down(20, 10);
    h.Frames(3);
    EXPECT_EQ(Pixels(), before);
    EXPECT_FALSE(paint->m_ParticlePS && paint->m_ParticlePS->isPlaying());
    EXPECT_FALSE(paint->m_AudioSource->isPlaying());
    Up(20, 10);
    h.Frame();
    // The canvas reaches only 0.2 units from its middle, so x = 3 misses it.
    paint->Paster({3, 0, 0}, 0);  // beside the canvas
    EXPECT_EQ(Pixels(), before);
    // Canvas pixel (10, 5) is at world (-0.095, -0.045).
    paint->Paster({-0.095f, -0.045f, 0}, 0);
    // A sticker 4 wide centred on 10 covers columns 8 to 11, and its 2 rows fall on 4 and 5.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(8 + x, 5), (Color32{uint8_t(50 * x), 7, 9, 255})) << x;
    EXPECT_EQ(Pixel(8, 4), kGrey) << "the sticker's transparent row";
    // Outside sticker mode Paster does nothing; with auto stamping a press stamps.
    paint->UsePencil(2);
    const auto pencil = Pixels();
    paint->Paster({0, 0, 0}, 0);
    EXPECT_EQ(Pixels(), pencil);
    paint->UsePaster(sticker, true);
    Down(30, 10);
    h.Frame();
    // The sticker starts at column 28 here, so column 30 shows its third pixel, whose red is 50 *
    // 2 = 100.
    EXPECT_EQ(Pixel(30, 10), (Color32{100, 7, 9, 255}));
}

// In sticker mode a held pointer gives no feedback, even with an effect and a sound ready
// (handed over as a tool's own would be), with and without the press stamp.
TEST_F(PaintTest, InStickerModeAHeldPointerShowsNoParticlesAndPlaysNoSound) {
    MakeCanvas(40, 20);
    auto sticker = Texture::Create(4, 2, {10, 20, 30, 255});
    for (bool autoPaster : {false, true}) {
        paint->UsePaster(sticker, autoPaster);
        // The effect and the sound are set after UsePaster because choosing a tool replaces the
        // effect; in the other order there might be nothing left to keep quiet.
        paint->SetParticle(Resources::LoadTemplate("Area Paint/PencilParticle"));
        paint->SetAudio(AudioClip::Load("Area Paint/pencil"));
        ASSERT_TRUE(paint->m_ParticlePS) << "an effect to show";
        ASSERT_TRUE(paint->m_AudioSource && paint->m_AudioSource->clip()) << "a sound to play";
        const auto before = Pixels();
        Down(20, 10);
        for (int i = 0; i < 5; ++i) {
            // The first move stays on the pressed point and the later ones go 3 pixels each, so
            // both a still and a moving pointer are covered. The last ends at 32, where the
            // release is.
            Move(20.f + float(3 * i), 10);
            h.Frame();
            EXPECT_FALSE(paint->m_ParticlePS->isPlaying()) << "auto " << autoPaster << ", frame " << i;
            EXPECT_EQ(paint->m_ParticlePS->emissionRate, 0);
            EXPECT_FALSE(paint->m_AudioSource->isPlaying());
        }
        Up(32, 10);
        h.Frame();
        EXPECT_EQ(Painted(before) > 0, autoPaster) << "only the press stamps, and only with auto stamping";
    }
}

TEST_F(PaintTest, ACanvasPictureOfAnotherSizeIsRefusedAndSetPaintTextureSwapsTheCanvas) {
    MakeCanvas(40, 20);
    const auto before = Pixels();
    // A picture of 10 x 10 does not fit the canvas of 40 x 20: it is refused with an error in the
    // log, not scaled or cropped.
    paint->ReadPaintTex(Texture::Create(10, 10, {1, 1, 1, 255}));
    EXPECT_EQ(Pixels(), before);
    EXPECT_GE(h.CountLog(LogLevel::Error), 1);
    auto other = Texture::Create(30, 30, {5, 5, 5, 255});
    paint->SetPaintTexture(other);
    EXPECT_EQ(paint->GetPaintTexture(), other);
    // The size kept by the component must follow the new texture, since it is held apart from it.
    EXPECT_EQ(paint->m_PaintTexWidth, 30);
    paint->DrawBrush(15, 15);
    EXPECT_EQ(other->GetPixel32(15, 15), paint->_PaintColor);
    EXPECT_EQ(Pixels(), before) << "the old texture is no longer painted";
    // A texture swapped in behind the canvas's back is never written through the old buffer.
    paint->_PaintTex = Texture::Create(30, 30, {5, 5, 5, 255});
    paint->DrawBrush(15, 15);
    EXPECT_EQ(paint->_PaintTex->GetPixel32(15, 15), (Color32{5, 5, 5, 255}));
}

}  // namespace
}  // namespace sr::test
