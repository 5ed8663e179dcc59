// Stamps never write past the canvas's first or last row, the scatter tools hold back like the
// spray does, and the many-coloured scatter stamp takes its colours from its list.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PaintFixture.h"
#include "engine/core/Time.h"
#include "game/paint/PaintPixels.h"

namespace sr::test {
namespace {

using paint::BlendWeights;
using paint::ConstImage;
using paint::Image;

// A canvas with a guard row of a known byte before and after it in the same buffer: what lies
// beside the canvas in memory must never change.
struct GuardedCanvas {
    static constexpr uint8_t kGuard = 0xA5;
    int w, h;
    std::vector<uint8_t> buffer;
    GuardedCanvas(int width, int height) : w(width), h(height), buffer(size_t(width) * size_t(height + 2) * 4, kGuard) {
        std::fill(buffer.begin() + ptrdiff_t(w * 4), buffer.end() - ptrdiff_t(w * 4), uint8_t(90));
    }
    Image image() { return {buffer.data() + size_t(w) * 4, w, h}; }
    bool GuardsIntact() const {
        const size_t row = size_t(w) * 4;
        for (size_t i = 0; i < row; ++i)
            if (buffer[i] != kGuard || buffer[buffer.size() - 1 - i] != kGuard) return false;
        return true;
    }
};

TEST(CanvasEdges, NoStampOrWipeWritesBeyondTheFirstOrLastRow) {
    const int w = 6, h = 4;
    const std::vector<uint8_t> brush = paint::Disc(2, {255, 0, 0, 255});  // 4 x 4
    std::vector<uint8_t> pattern(size_t(w) * size_t(h) * 4, 255);
    const BlendWeights weights(0.004f);
    for (int left = -5; left <= w + 1; ++left)
        for (int bottom = -5; bottom <= h + 1; ++bottom) {
            for (float brightness : {1.f, 0.85f}) {
                GuardedCanvas c(w, h);
                paint::Stamp(c.image(), {brush.data(), 4, 4}, left, bottom, weights, brightness);
                ASSERT_TRUE(c.GuardsIntact()) << "stamp at " << left << "," << bottom << " brightness " << brightness;
            }
            GuardedCanvas c(w, h);
            paint::StampWipe(c.image(), {brush.data(), 4, 4}, {pattern.data(), w, h}, left, bottom, {0, 0, 255, 255},
                             weights);
            ASSERT_TRUE(c.GuardsIntact()) << "wipe at " << left << "," << bottom;
        }
}

std::shared_ptr<Texture> White(int size) { return Texture::Create(size, size, {255, 255, 255, 255}); }

TEST_F(PaintTest, ScatterAndScatterProStampAtMostOnceInAFewFramesNearTheirLastStamp) {
    struct Case {
        const char* name;
        std::function<void(AreaPaint&)> use;
    };
    const Case cases[] = {
        {"scatter", [](AreaPaint& p) { p.UseScatter(White(6), Color32{200, 0, 0, 255}, nullptr, nullptr); }},
        {"scatter pro", [](AreaPaint& p) { p.UseScatterPro(White(6), Color32{200, 0, 0, 255}, 1, 0.5f, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        MakeCanvas(200, 100);
        c.use(*paint);
        Down(100, 50);
        std::vector<float> stamps;
        float last = paint->m_LastDrawTime;
        for (int i = 0; i < 60; ++i) {
            if (i % 6 == 0) Move(100.f + float(i / 6), 50);  // creeping, well within 20 px
            h.Frame();
            if (paint->m_LastDrawTime != last) stamps.push_back(last = paint->m_LastDrawTime);
        }
        Up(110, 50);
        h.Frame();
        ASSERT_GE(stamps.size(), 5u) << c.name;
        for (size_t i = 1; i < stamps.size(); ++i) {
            EXPECT_GE(stamps[i] - stamps[i - 1], 0.15f - 1e-4f) << c.name;
            EXPECT_LE(stamps[i] - stamps[i - 1], 0.15f + 1.f / 60 + 1e-3f) << c.name;
        }
        // A jump of 20 pixels or more is never held back.
        const float before = paint->m_LastDrawTime;
        h.Frame();
        if (std::string(c.name) == "scatter") paint->DrawScatterBrush(130, 50);
        else paint->DrawScatterProBrush(130, 50);
        EXPECT_NE(paint->m_LastDrawTime, before) << c.name;
        EXPECT_EQ(paint->m_LastDrawPos, (Vec2{130, 50})) << c.name;
        Destroy(&paint->entity());
        h.Frame();
    }
}

TEST_F(PaintTest, AManyColouredScatterProStampTakesEachColourFromItsList) {
    MakeCanvas(400, 60, {0, 0, 0, 255});
    paint->_PaintColor = {255, 255, 0, 255};  // not in the list: must never show
    const std::vector<Color32> colors{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    paint->UseScatterPro(White(6), colors, 1, 0, nullptr, nullptr);
    std::set<int> channels;  // which of R, G, B the stamps used
    for (int i = 0; i < 9; ++i) {
        paint->m_LastDrawTime = -10;
        paint->DrawScatterProBrush(25 + 42 * i, 30);
    }
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 60; ++y) {
            const Color32 c = Pixel(x, y);
            const int lit = (c.r > 0) + (c.g > 0) + (c.b > 0);
            ASSERT_LE(lit, 1) << "a colour not on the list at " << x << "," << y;
            if (c.r) channels.insert(0);
            if (c.g) channels.insert(1);
            if (c.b) channels.insert(2);
        }
    EXPECT_GE(channels.size(), 2u) << "nine stamps, three colours: more than one shows";
}

}  // namespace
}  // namespace sr::test
