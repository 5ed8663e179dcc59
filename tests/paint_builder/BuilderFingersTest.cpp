// The builder's sticker and colour bar under a child's fingers: a second finger does not take
// a held sticker away by tapping it or the floor, and each colour brings its own sub-colours to the scatter tools.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/BusModel.h"
#include "game/paint/ColorBar.h"
#include "game/paint/MS_Builder.h"
#include "game/paint/Paster.h"

namespace sr {
namespace {

// Each test presses, moves and lifts numbered fingers through the harness, stepping frames in
// between so the scene can react, then reads the result from the scene's objects.
class BuilderFingers : public test::GameTest {
protected:
    // The bus is chosen before the scene loads, and a few frames run before the builder is looked
    // up. A failed assertion here keeps the test body from running, so the tests use these
    // pointers unchecked.
    void SetUp() override {
        Boot();
        App::MgrData()._Bus = BusData(2);
        Scene::Get().LoadScene("builder");
        h->Frames(3);
        b = Scene::Get().FindObjectOfType<MS_Builder>();
        ASSERT_TRUE(b && b->_AreaPaint && b->_CarModel && b->_ColorBar);
    }
    // World to screen for a camera centred on the origin at 100 pixels a unit, with y flipped:
    // (2.5, -2.8) becomes (762, 664).
    static Vec2 Px(Vec3 world) { return {512 + 100 * world.x, 384 - 100 * world.y}; }
    // Moves a finger that is already down, one frame a step; pressing and lifting are left to the
    // caller. Counting from 1 skips the starting point and ends exactly on `to`.
    void Slide(int finger, Vec2 from, Vec2 to, int steps = 10) {
        for (int i = 1; i <= steps; ++i) {
            h->Move(finger, from.x + (to.x - from.x) * float(i) / float(steps), from.y + (to.y - from.y) * float(i) / float(steps));
            h->Frame();
        }
    }
    // Returns a copy of the bytes, so a snapshot taken earlier can be compared after more frames
    // have run.
    std::vector<uint8_t> Canvas() const {
        auto raw = b->_AreaPaint->GetPaintTexture()->GetRawTextureData();
        return {raw.begin(), raw.end()};
    }
    MS_Builder* b = nullptr;
};

TEST_F(BuilderFingers, ASecondFingerTappingTheHeldStickerOrTheFloorLeavesItInTheFirstFingersHand) {
    b->_BuilderMode(MS_Builder::BuilderMode::Paster);
    h->Seconds(1.0);
    Paster* sticker = nullptr;
    for (Paster* s : Scene::Get().FindObjectsOfType<Paster>())
        if (s->entity().name == "Sticker_heart") sticker = s;
    ASSERT_NE(sticker, nullptr);
    const Vec3 home = sticker->transform().localPosition();
    const auto before = Canvas();
    const Vec2 a = Px(sticker->transform().position());
    const Vec2 mid = Px({2.5f, -2.8f, 0});
    const Vec2 onBus = Px(b->_CarModel->_Body->transform().position() + Vec3{-0.6f, -0.35f, 0});
    h->Down(0, a.x, a.y);
    h->Frame();
    Slide(0, a, mid);
    // Read while the sticker is held, to show later that the taps did not change its drawing
    // order.
    const int held = sticker->GetComponent<SpriteRenderer>()->sortingOrder;
    // Both points are worked out before the first tap, so the loop does not follow the sticker if
    // it moves.
    for (Vec2 tap : {Px(sticker->transform().position()), Vec2{900, 700}}) {  // on the sticker, then the floor
        h->Down(1, tap.x, tap.y);
        h->Frame();
        h->Up(1, tap.x, tap.y);
        h->Frame();
    }
    h->Seconds(0.5);
    EXPECT_GT(Vec3::Distance(sticker->transform().localPosition(), home), 0.5f) << "still in the first finger's hand";
    EXPECT_EQ(sticker->GetComponent<SpriteRenderer>()->sortingOrder, held);
    Slide(0, mid, onBus);
    // The drag started only once the finger had moved a little: the sticker trails by that.
    const Vec2 drop = onBus + onBus - Px(sticker->transform().position());
    // The finger overshoots by the sticker's lag: with the finger at x 400 and the sticker at 390,
    // it goes on to 410, which brings the sticker to 400.
    Slide(0, onBus, drop, 1);
    h->Up(0, drop.x, drop.y);
    h->Frame();
    // Leaves time for the sticker to get back to its starting place, which the last check expects.
    h->Seconds(0.6);
    EXPECT_TRUE(b->_CarModel->HasStickers()) << "the first finger still sticks it on the bus";
    EXPECT_EQ(Canvas(), before) << "on its own layer, over the paint";
    EXPECT_EQ(Heard("sticker_pullup"), 1);
    EXPECT_LT(Vec3::Distance(sticker->transform().localPosition(), home), 1e-3f);
}

TEST_F(BuilderFingers, EachColourBringsItsOwnSubColoursToTheScatterTools) {
    ColorBar& bar = *b->_ColorBar;
    ASSERT_GE(bar._Colors.size(), 12u);
    ASSERT_EQ(bar._SubColors.size(), bar._Colors.size());
    std::vector<std::vector<Color32>> seen;
    // One index ties together the swatch's name, its main colour and its list of sub-colours.
    for (int k = 0; k < int(bar._Colors.size()); ++k) {
        const Entity* swatch = Scene::Get().FindIncludingInactive("Swatch " + std::to_string(k));
        ASSERT_NE(swatch, nullptr) << k;
        const Vec2 p = Px(swatch->transform().position());
        h->Down(0, p.x, p.y);
        h->Frame();
        h->Up(0, p.x, p.y);
        h->Frame();
        ASSERT_EQ(bar.m_CurrentID, k);
        std::vector<Color32> expected;
        for (const Color& c : bar._SubColors[size_t(k)]._Colors) expected.push_back(Color32::From(c));
        EXPECT_EQ(b->_AreaPaint->m_CustomColors, expected) << "colour " << k;
        EXPECT_EQ(b->_AreaPaint->_PaintColor, Color32::From(bar._Colors[size_t(k)])) << "colour " << k;
        seen.push_back(b->_AreaPaint->m_CustomColors);
    }
    // Sorting puts equal lists side by side, the only place std::unique finds them. Order within a
    // list counts, so the same colours in another order would pass as different.
    std::sort(seen.begin(), seen.end(), [](const auto& x, const auto& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](Color32 p, Color32 q) {
            return std::tie(p.r, p.g, p.b, p.a) < std::tie(q.r, q.g, q.b, q.a);
        });
    });
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "every colour has a set of its own";
}

}  // namespace
}  // namespace sr
