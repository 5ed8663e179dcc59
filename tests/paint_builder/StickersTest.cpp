// Stickers on the school bus as a child sees them in the builder (1024 x 768, 100 pixels a
// world unit): a sticker dropped on the door shows whole,
// above the door and the outlines, and leaves with the bus; one let go over a window or a
// wheel arch, where the body has a hole, is not taken.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/BusModel.h"
#include "game/paint/MS_Builder.h"
#include "game/paint/Paster.h"

namespace sr {
namespace {

class Stickers : public test::GameTest {
protected:
    void SetUp() override {
        Boot();
        App::MgrData()._Bus = BusData(0);
        Scene::Get().LoadScene("builder");
        h->Frames(3);
        b = Scene::Get().FindObjectOfType<MS_Builder>();
        ASSERT_TRUE(b && b->_AreaPaint && b->_CarModel);
        b->_BuilderMode(MS_Builder::BuilderMode::Paster);
        h->Seconds(1.0);
    }
    static Vec2 Px(Vec3 world) { return {512 + 100 * world.x, 384 - 100 * world.y}; }
    Paster& Sticker(const std::string& name) const {
        for (Paster* s : Scene::Get().FindObjectsOfType<Paster>())
            if (s->entity().name == name) return *s;
        ADD_FAILURE() << name;
        return *Scene::Get().FindObjectOfType<Paster>();
    }
    // Drags the sticker to a point of the canvas (from its middle, in its own units) and lets go.
    void DropAt(Paster& s, Vec2 onCanvas) {
        const Vec2 a = Px(s.transform().position());
        Vec2 z = Px(OnCanvas(onCanvas));
        h->Down(0, a.x, a.y);
        h->Frame();
        for (int i = 1; i <= 10; ++i) {
            h->Move(0, a.x + (z.x - a.x) * float(i) / 10, a.y + (z.y - a.y) * float(i) / 10);
            h->Frame();
        }
        // The drag starts only once the finger has moved a little: the sticker trails by that.
        z = z + Px(OnCanvas(onCanvas)) - Px(s.transform().position());
        h->Move(0, z.x, z.y);
        h->Frame();
        h->Up(0, z.x, z.y);
        h->Frame();
        h->Seconds(0.6);
    }
    // A point of the canvas quad (100 of its pixels a unit, from its middle) in the world.
    Vec3 OnCanvas(Vec2 local) const { return b->_AreaPaint->transform().TransformPoint({local.x, local.y, 0}); }
    int Cheers() const {
        int n = 0;
        for (const auto& l : h->TraceEvents("animation")) n += l.find("\"zhujiaokaixin\"") != std::string::npos;
        return n;
    }
    MS_Builder* b = nullptr;
};

TEST_F(Stickers, AStarOnTheDoorShowsWholeAboveItAndLeavesWithTheBus) {
    Paster& star = Sticker("Sticker_star");
    ASSERT_TRUE(star._Texture);
    const Vec2 door{0.35f, 0.02f};  // the folding door's middle (picture pixel 195, 78)
    DropAt(star, door);
    EXPECT_EQ(Heard("sticker_pullup"), 1);
    EXPECT_EQ(Cheers(), 1);
    ASSERT_TRUE(b->_CarModel->HasStickers());

    RenderSystem::Get()->DrawFrame();
    auto frame = RenderSystem::Get()->ReadScreen();
    ASSERT_TRUE(frame);
    const Texture& t = *star._Texture;
    int opaque = 0, shown = 0;
    for (int i = 0; i < t.height(); ++i)
        for (int j = 0; j < t.width(); ++j) {
            const Color32 want = t.GetPixel32(j, i);
            if (want.a < 255) continue;
            ++opaque;
            // Sticker pixel (j, i) lies at this offset from the drop point, rows counted upwards.
            const Vec2 at = Px(OnCanvas({door.x + (float(j) - float(t.width()) / 2) / 100,
                                         door.y + (float(i) - float(t.height()) / 2) / 100}));
            bool match = false;
            for (int dy = -1; dy <= 1 && !match; ++dy)
                for (int dx = -1; dx <= 1 && !match; ++dx) {
                    const int x = int(at.x) + dx, y = int(at.y) + dy;
                    if (x < 0 || y < 0 || x >= frame->width() || y >= frame->height()) continue;
                    const Color32 c = frame->GetPixel32(x, frame->height() - 1 - y);
                    match = std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 48;
                }
            shown += match;
        }
    ASSERT_GT(opaque, 500);
    EXPECT_GT(shown, opaque * 95 / 100) << shown << " of " << opaque << " sticker pixels on screen";

    // What leaves for the road carries the sticker over the door's paint.
    b->_CarModel->BakeOutline();
    const auto& baked = *b->_AreaPaint->GetPaintTexture();
    const int cx = 195, cy = 160 - 78;  // the drop point in canvas pixels, rows counted upwards
    const Color32 middle = baked.GetPixel32(cx, cy), want = t.GetPixel32(t.width() / 2, t.height() / 2);
    EXPECT_LT(std::abs(middle.r - want.r) + std::abs(middle.g - want.g) + std::abs(middle.b - want.b), 48);
    EXPECT_TRUE(b->_CarModel->Painted()) << "a sticker alone makes a bus worth keeping";
}

TEST_F(Stickers, OneLetGoOverAHoleInTheBodyFliesHomeUntaken) {
    struct Case {
        const char* where;
        Vec2 onCanvas;
    };
    const Case cases[] = {{"the last window", {-1.14f, 0.27f}}, {"the rear wheel arch", {-0.9f, -0.35f}}};
    Paster& heart = Sticker("Sticker_heart");
    const Vec3 home = heart.transform().localPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        DropAt(heart, c.onCanvas);
        EXPECT_EQ(Heard("sticker_pullup"), 0);
        EXPECT_EQ(Cheers(), 0);
        EXPECT_FALSE(b->_CarModel->HasStickers());
        EXPECT_LT(Vec3::Distance(heart.transform().localPosition(), home), 1e-3f);
    }
}

}  // namespace
}  // namespace sr
