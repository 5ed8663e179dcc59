// The builder scene as built, driven by real touches in the headless engine (1024 x 768, 100
// pixels a world unit): the fresh canvas of each visit, the painted texture reaching the game
// data, the carry moves, the colour bar, the dinosaur and the stickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "GameTest.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Resources.h"
#include "game/core/App.h"
#include "game/driving/Bus.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/BrushButton.h"
#include "game/paint/BusModel.h"
#include "game/paint/ColorBar.h"
#include "game/paint/MS_Builder.h"
#include "game/paint/PaintTextures.h"
#include "game/paint/PaintingArchive.h"
#include "engine/render/SpriteRenderer.h"
#include "game/paint/Paster.h"

namespace sr {
namespace {

using Mode = MS_Builder::BuilderMode;

// Runs the builder, its canvas, colour bar and stickers inside the loaded scene, and checks both
// the live objects and the trace of sounds and animations. The pointer b belongs to the scene now
// loaded: Enter finds it again after a load and Leave clears it, so a test that leaves must enter
// again before using b, and must take beforehand what it wants to compare later. Touch points are
// worked out from world positions through Px, and frames are run after input so the scene can
// react. A bus counts as unpainted when Canvas equals Design byte for byte.
class Builder : public test::GameTest {
protected:
    void SetUp() override {
        Boot();
        // A fatal failure inside Enter returns only from Enter, but GoogleTest also skips the test
        // body when SetUp has recorded one, so tests can rely on b at their start.
        Enter(2);
    }
    void TearDown() override {
        // Cleared before the base class tears down, so no pointer into the scene outlives it.
        b = nullptr;
        GameTest::TearDown();
    }
    // Loads the builder for a bus and waits for the fade to clear.
    void Enter(int bus) {
        // The bus has to be chosen before the load, because the model that stands on the conveyor
        // follows from it.
        App::MgrData()._Bus = BusData(bus);
        Scene::Get().LoadScene("builder");
        h->Frames(3);
        b = Scene::Get().FindObjectOfType<MS_Builder>();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->_AreaPaint && b->_CarModel);
    }
    // Leaves through the scene loader, as the next button does, and waits for it to finish.
    void Leave(const std::string& to = "title") {
        ASSERT_TRUE(App::MgrLevel().Load(to, 0, LoadType::Default));
        // Waits for both conditions, since the new scene can be active while the loader is still
        // busy. The cap of 300 frames turns a load that hangs into a failed assertion below.
        for (int i = 0; i < 300 && (App::MgrLevel().m_Loading || Scene::Get().activeSceneName() != to); ++i) h->Frame();
        ASSERT_EQ(Scene::Get().activeSceneName(), to);
        b = nullptr;
    }
    // World (0, 0) is the middle of the screen and screen y grows downwards, hence the minus.
    // World (2.5, -2.8) gives 512 + 250 = 762 and 384 + 280 = 664.
    static Vec2 Px(Vec3 world) { return {512 + 100 * world.x, 384 - 100 * world.y}; }
    void Tap(Vec3 world) { h->Tap(Px(world)); }
    // A stroke across the bus's lower body while painting.
    void PaintStroke() {
        // The stroke is level, 0.45 units below the canvas's middle, and 3.6 units long: 360
        // pixels in 12 moves of 30, with a frame after each so that the canvas sees a drag and not
        // one jump.
        const Vec3 c = b->_AreaPaint->transform().position();
        Vec2 a = Px(c + Vec3{-1.8f, -0.45f, 0}), z = Px(c + Vec3{1.8f, -0.45f, 0});
        h->Down(0, a.x, a.y);
        h->Frame();
        for (int i = 1; i <= 12; ++i) {
            h->Move(0, a.x + (z.x - a.x) * float(i) / 12, a.y);
            h->Frame();
        }
        h->Up(0, z.x, z.y);
        h->Frame();
    }
    // Returns a copy of the bytes, so a snapshot stays as it was while painting goes on.
    std::vector<uint8_t> Canvas() const {
        auto raw = b->_AreaPaint->GetPaintTexture()->GetRawTextureData();
        return {raw.begin(), raw.end()};
    }
    std::vector<uint8_t> Design() const {
        auto raw = b->_CarModel->m_Design->GetRawTextureData();
        return {raw.begin(), raw.end()};
    }
    // Looks among inactive entities too, because the station that is not in use is switched off
    // and an ordinary search could miss it.
    Entity& Named(const std::string& name) const {
        Entity* e = Scene::Get().FindIncludingInactive(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    // Matches the button's own _ID, not its place in the list, and passes over empty slots.
    // Returns null when no button has that id.
    BrushButton* Tool(int id) const {
        for (auto& t : b->_BrushButtons)
            if (t && t->_ID == id) return t.get();
        return nullptr;
    }
    MS_Builder* b = nullptr;
};

TEST_F(Builder, EachVisitPaintsAFreshCopyAndTheLastPaintedTextureReachesTheGameData) {
    EXPECT_EQ(b->_CarModel->entity().name, "BusModel2");
    // Kept to compare identity later: the game data must hold this very texture, not one with
    // equal bytes.
    auto first = b->_AreaPaint->GetPaintTexture();
    EXPECT_NE(first, b->_CarModel->m_Design) << "the template's picture is never painted";
    EXPECT_EQ(Canvas(), Design());
    EXPECT_EQ(b->_AreaPaint->_DrawMode(), AreaPaint::DrawMode::Pencil);
    PaintStroke();
    EXPECT_NE(Canvas(), Design());
    // What leaves is the painting with the bus's outline laid in, as it looked on the conveyor.
    auto painted = Canvas();
    // The expected result is composed in the copied bytes, leaving the canvas alone. This has to
    // come before Leave, after which the model can no longer be reached through b.
    auto lines = CopySpritePixels(*b->_CarModel->_Outline->sprite());
    ASSERT_TRUE(lines);
    PaintingArchive::Compose(painted, lines->GetRawTextureData());
    Leave();
    ASSERT_EQ(App::MgrData()._BusBodyTex, first) << "the canvas texture itself, kept past its scene";
    auto kept = App::MgrData()._BusBodyTex->GetRawTextureData();
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), painted.begin()));
    // The second visit starts unpainted again; leaving hands over its own texture.
    Enter(2);
    EXPECT_EQ(Canvas(), Design());
    auto second = b->_AreaPaint->GetPaintTexture();
    EXPECT_NE(second, first);
    // Nothing was painted on this visit, yet its canvas still replaces the first one in the game
    // data.
    Leave("title");
    EXPECT_EQ(App::MgrData()._BusBodyTex, second);
}

// Each of the six buses comes to the conveyor as its own model: a fresh canvas of its design's
// size that a stroke paints, the outline over it, and a driver at the wheel.
TEST_F(Builder, EveryBusHasItsOwnPaintableModelAndDriver) {
    for (int bus = 0; bus < 6; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        // Leaving first makes each bus arrive through a full scene change; the first round leaves
        // the bus that SetUp entered.
        Leave();
        Enter(bus);
        EXPECT_EQ(b->_CarModel->entity().name, "BusModel" + std::to_string(bus));
        ASSERT_TRUE(b->_CarModel->m_Design);
        auto canvas = b->_AreaPaint->GetPaintTexture();
        ASSERT_TRUE(canvas);
        EXPECT_NE(canvas, b->_CarModel->m_Design);
        // A canvas of another size would already differ from the design in byte count, so the size
        // checks tell that case apart from wrong pixels.
        EXPECT_EQ(canvas->width(), b->_CarModel->m_Design->width());
        EXPECT_EQ(canvas->height(), b->_CarModel->m_Design->height());
        EXPECT_TRUE(b->_CarModel->_Outline && b->_CarModel->_Outline->sprite());
        EXPECT_TRUE(b->_CarModel->m_SkeletonAni) << "no driver";
        EXPECT_EQ(Canvas(), Design());
        PaintStroke();
        EXPECT_NE(Canvas(), Design());
        EXPECT_TRUE(b->_CarModel->Painted());
    }
}

TEST_F(Builder, ThePaintedBodyRidesOnTheExpeditionsBus) {
    PaintStroke();
    // Taken before leaving, to prove below that the road bus draws from the same texture object.
    auto canvas = b->_AreaPaint->GetPaintTexture();
    Leave("select_exp");
    // Set by hand before the road scene loads, since this test does not go through the choices of
    // the selection screen.
    App::MgrData()._BusPre = Resources::LoadTemplate("Prefabs/bus-2");
    Scene::Get().LoadScene("exp_meadow");
    h->Frames(3);
    Bus* bus = Scene::Get().FindObjectOfType<Bus>();
    ASSERT_NE(bus, nullptr);
    ASSERT_TRUE(bus->_BodySR && bus->_BodySR->sprite());
    EXPECT_EQ(bus->_BodySR->sprite()->texture, canvas);
    EXPECT_EQ(bus->_BodyBG->spriteName(), "buses/bus2_back") << "the cabin is not painted over";
}

TEST_F(Builder, LeavingWithAPaintedBusKeepsAPictureForGrownUps) {
    const std::string folder = PaintingArchive::Folder();
    // The pictures lie in a folder beside the settings file, so both share one parent directory.
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), std::filesystem::path(Settings::filePath()).parent_path());
    // SetUp's bus has had no stroke, so this first departure must leave the folder empty; the
    // single file found later then belongs to bus 4.
    Leave();
    EXPECT_TRUE(PaintingArchive::List(folder).empty()) << "an unpainted bus is not kept";
    Enter(4);
    PaintStroke();
    Leave();
    auto kept = PaintingArchive::List(folder);
    ASSERT_EQ(kept.size(), 1u);
    auto picture = Texture::LoadFile(kept[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 160);
}

// The green tick takes the bus as it is: a finger still painting while the scene fades (or a
// tool or sticker picked then) reaches neither the expedition's bus, nor the outline laid in
// at the tap, nor the picture kept for the grown-ups.
TEST_F(Builder, StrokesAfterTheGreenTickReachNeitherTheBusNorTheKeptPicture) {
    const std::string folder = PaintingArchive::Folder();
    // The unpainted round runs first, on SetUp's bus. Its expected count is 0, so the 1 expected
    // after the second round can only come from the bus painted before the tap.
    for (bool paintedBefore : {false, true}) {
        if (paintedBefore) Enter(4);
        if (paintedBefore) PaintStroke();
        auto tex = b->_AreaPaint->GetPaintTexture();
        Tap(b->_NextLevel->transform().position());
        ASSERT_EQ(b->_BuilderMode(), Mode::End);
        // Taken after the tap, so it already contains the outline laid in by the tick. A snapshot
        // from before the tap would differ from what leaves.
        const auto atTap = Canvas();
        // Picking a tool normally sets a draw mode again, so this tries to wake the canvas before
        // the two late strokes.
        if (Tool(2)) Tool(2)->SelectBrush();
        PaintStroke();
        PaintStroke();
        for (int i = 0; i < 300 && Scene::Get().activeSceneName() != "select_exp"; ++i) h->Frame();
        ASSERT_EQ(Scene::Get().activeSceneName(), "select_exp");
        // The scene that owned the builder is gone; from here only the texture kept in tex is
        // used.
        b = nullptr;
        ASSERT_EQ(App::MgrData()._BusBodyTex, tex);
        auto raw = tex->GetRawTextureData();
        EXPECT_TRUE(std::vector<uint8_t>(raw.begin(), raw.end()) == atTap)
            << (paintedBefore ? "painted before the tap" : "painted only after it") << ": the bus is as it was at the tap";
        // More frames pass before counting, so a picture written late would be noticed too.
        h->Frames(30);
        EXPECT_EQ(PaintingArchive::List(folder).size(), paintedBefore ? 1u : 0u);
    }
}

TEST_F(Builder, ModeButtonsTakeOneClickPerMoveAndPaintingComesBackWithItsTool) {
    Entity& right = Named("RightModeButton");
    Entity& left = Named("LeftModeButton");
    // The stars tool, then off to the stickers: two quick taps make one move.
    Tool(4)->SelectBrush();
    ASSERT_EQ(b->_AreaPaint->_DrawMode(), AreaPaint::DrawMode::ScatterPro);
    // Remembered so that the return to painting can be checked for the colour as well as the tool.
    const Color32 colour = b->_AreaPaint->_PaintColor;
    Vec3 r = right.transform().position();
    Vec2 p = Px(r);
    // Pressed and released step by step, so the state can be checked while the conveyor has only
    // just started.
    h->Down(0, p.x, p.y);
    h->Frame();
    h->Up(0, p.x, p.y);
    h->Frame();
    EXPECT_EQ(b->_BuilderMode(), Mode::Paster);
    EXPECT_TRUE(b->m_Moving);
    EXPECT_EQ(b->_AreaPaint->_DrawMode(), AreaPaint::DrawMode::Stop);
    // These land where the button stood at the first press. The sound counts of 1 below show that
    // neither starts another move nor clicks.
    Tap(r);
    Tap(r);
    EXPECT_EQ(Heard("conveyor_short"), 1);
    EXPECT_EQ(Heard("press_instudio"), 1);
    h->Seconds(1.0);
    EXPECT_FALSE(b->m_Moving);
    EXPECT_FALSE(Named("PaintStation").activeSelf()) << "the tools are put aside at the sticker station";
    EXPECT_TRUE(Named("StickerStation").activeSelf());
    // Index 1 is the sticker station and index 0 the painting station. The one in use ends at x =
    // 0, the middle of the screen.
    const Vec3 stickerCentre = b->_ModeCenters[1]->transform().position();
    EXPECT_NEAR(stickerCentre.x, 0, 1e-3);
    EXPECT_NEAR(stickerCentre.y, -6.2f, 1e-3);
    // Back to painting: the last tool in the current colour.
    Tap(left.transform().position());
    EXPECT_EQ(b->_BuilderMode(), Mode::Paint);
    h->Seconds(1.5);
    EXPECT_NEAR(b->_ModeCenters[0]->transform().position().x, 0, 1e-3);
    EXPECT_EQ(b->_AreaPaint->_DrawMode(), AreaPaint::DrawMode::ScatterPro);
    EXPECT_EQ(b->_AreaPaint->_PaintColor, colour);
    EXPECT_EQ(b->_CurrentBrush.get(), Tool(4));
    EXPECT_NEAR(b->_NextLevel->transform().localScale().x, 0.7f, 1e-3);
    EXPECT_NEAR(b->_NextLevel->transform().localPosition().y, 6.6f, 1e-3);
}

TEST_F(Builder, DuringAMoveOnlyTheFuckLayersCollidersStayOn) {
    std::vector<Collider2D*> before;
    // Only colliders that are enabled beforehand are followed, including those on inactive
    // entities. One that was off from the start would wrongly fail the final check that they are
    // on again.
    for (Collider2D* c : b->_Carry->GetComponentsInChildren<Collider2D>(true))
        if (c->enabled()) before.push_back(c);
    b->_BuilderMode(Mode::Paster);
    const int fuck = LayerFromName("Fuck");
    int off = 0;
    for (Collider2D* c : before) {
        EXPECT_EQ(c->enabled(), c->entity().layer == fuck) << c->entity().name;
        off += !c->enabled();
    }
    // Keeps the loop above from passing with hardly anything switched off.
    EXPECT_GT(off, 10);
    h->Seconds(1.0);
    for (Collider2D* c : before) EXPECT_TRUE(c->enabled()) << c->entity().name;
}

TEST_F(Builder, TheColourComesBackAndPaintingWaitsWhileAFingerHoldsTheBar) {
    ColorBar& bar = *b->_ColorBar;
    EXPECT_EQ(bar.m_CurrentID, 0);
    Entity& swatch = Named("Swatch 5");
    Vec2 p = Px(swatch.transform().position());
    h->Down(0, p.x, p.y);
    h->Frame();
    EXPECT_EQ(bar.m_CurrentID, 5);
    // Painting is paused from the press on the bar until the finger lifts, so the drag cannot
    // leave paint on the way.
    EXPECT_TRUE(b->_AreaPaint->m_IsPause);
    EXPECT_EQ(b->_AreaPaint->_PaintColor, Color32::From(bar._Colors[5]));
    // Sliding down the bar picks colour after colour.
    Vec2 q = Px(Named("Swatch 8").transform().position());
    for (int i = 1; i <= 6; ++i) {
        h->Move(0, p.x, p.y + (q.y - p.y) * float(i) / 6);
        h->Frame();
    }
    EXPECT_EQ(bar.m_CurrentID, 8);
    EXPECT_TRUE(b->_AreaPaint->m_IsPause);
    h->Up(0, q.x, q.y);
    h->Frame();
    EXPECT_FALSE(b->_AreaPaint->m_IsPause);
    // The fallback of -1 is no valid index, so a key that was never written fails here.
    EXPECT_EQ(Settings::GetInt("ColorBar_ColorID", -1), 8);
    Leave();
    // A different bus on purpose: the colour belongs to the player's settings, not to the bus.
    Enter(0);
    EXPECT_EQ(b->_ColorBar->m_CurrentID, 8);
    EXPECT_EQ(b->_AreaPaint->_PaintColor, Color32::From(b->_ColorBar->_Colors[8]));
    // A stored index from another colour list falls back to the first colour.
    Settings::SetInt("ColorBar_ColorID", 99);
    Leave();
    Enter(0);
    EXPECT_EQ(b->_ColorBar->m_CurrentID, 0);
}

TEST_F(Builder, AColourDragStopsSelectingWhenItReachesTheBus) {
    ColorBar& bar = *b->_ColorBar;
    Vec2 from = Px(Named("Swatch 2").transform().position());
    Vec2 to = Px(b->_CarModel->_Body->transform().position() + Vec3{-0.5f, -0.5f, 0});
    h->Down(0, from.x, from.y);
    h->Frame();
    // Twenty small moves make the finger cross the space between bar and bus; the press is never
    // released, so it stays one drag.
    for (int i = 1; i <= 20; ++i) {
        h->Move(0, from.x + (to.x - from.x) * float(i) / 20, from.y + (to.y - from.y) * float(i) / 20);
        h->Frame();
    }
    EXPECT_FALSE(bar.m_CanSelect);
    // The path may pass over other swatches, so the colour reached is read here and not assumed to
    // be 2.
    const int picked = bar.m_CurrentID;
    // Back over the swatches, no more colours are picked.
    h->Move(0, from.x, Px(Named("Swatch 9").transform().position()).y);
    h->Frame();
    EXPECT_EQ(bar.m_CurrentID, picked);
    h->Up(0, from.x, from.y);
    h->Frame();
}

TEST_F(Builder, TheDriverSneezesAtMostOnceInOneAndAHalfSecondsAndOnlyWhilePainting) {
    BusModel& model = *b->_CarModel;
    ASSERT_TRUE(model.m_SkeletonAni);
    h->Seconds(1.5);  // past the greeting's guard
    Entity& dino = model.m_SkeletonAni->entity();
    Vec2 body = Px(model._Body->transform().position() + Vec3{-1.0f, -0.5f, 0});
    Vec2 face = Px(dino.transform().position() + Vec3{0, 0.1f, 0});
    // Starts on the bodywork and slides to the driver's face, since the sneeze has to come from a
    // painting stroke that reaches him.
    auto sweep = [&] {
        h->Down(0, body.x, body.y);
        h->Frame();
        for (int i = 1; i <= 8; ++i) {
            h->Move(0, body.x + (face.x - body.x) * float(i) / 8, body.y + (face.y - body.y) * float(i) / 8);
            h->Frame();
        }
        h->Up(0, face.x, face.y);
        h->Frame();
    };
    // The trace keeps growing, so this is a running total: an unchanged number means that the
    // latest sweep caused no sneeze.
    auto sneezes = [&] {
        int n = 0;
        for (const auto& l : h->TraceEvents("animation")) n += l.find("\"dapengti\"") != std::string::npos;
        return n;
    };
    sweep();
    EXPECT_EQ(sneezes(), 1);
    sweep();
    EXPECT_EQ(sneezes(), 1) << "within 1.3 s of the last";
    // Outlasts the 1.3 s guard, so the pause is the only thing left that can hold back the next
    // sneeze.
    h->Seconds(1.4);
    b->_AreaPaint->Pause();
    sweep();
    EXPECT_EQ(sneezes(), 1) << "not while painting waits";
    b->_AreaPaint->Resume();
    sweep();
    EXPECT_EQ(sneezes(), 2);
    h->Seconds(0.6);
    EXPECT_GE(h->TraceEvents("sound").size(), 1u);
    bool aqie = false;
    for (const auto& l : h->TraceEvents("sound")) aqie = aqie || l.find("aqie_") != std::string::npos;
    EXPECT_TRUE(aqie);
    // Clears the guard once more, so that the missing sneeze below is due to the sticker station.
    h->Seconds(1.4);
    b->_BuilderMode(Mode::Paster);
    h->Seconds(1.0);
    sweep();
    EXPECT_EQ(sneezes(), 2) << "not at the sticker station";
}

TEST_F(Builder, LeftAloneTheDriverFidgetsAndYawnsButNotWhileFingersAreDown) {
    // Counts trace lines naming either idle animation. The test asks for at least one and leaves
    // open which comes.
    auto idles = [&] {
        int n = 0;
        for (const auto& l : h->TraceEvents("animation"))
            n += l.find("\"daiji3\"") != std::string::npos || l.find("\"daji2\"") != std::string::npos;
        return n;
    };
    // A finger resting on the floor keeps the driver busy watching.
    h->Down(0, 500, 700);
    // Long enough for an idle to have come if the held finger did not prevent it.
    h->Seconds(12);
    EXPECT_EQ(idles(), 0);
    h->Up(0, 500, 700);
    h->Seconds(16);
    EXPECT_GE(idles(), 1);
    bool voiced = false;
    for (const auto& l : h->TraceEvents("sound"))
        voiced = voiced || l.find("\"er_") != std::string::npos || l.find("\"haqian_") != std::string::npos;
    EXPECT_TRUE(voiced);
}

TEST_F(Builder, AStickerDroppedOffTheBusGoesHomeAndChangesNothing) {
    b->_BuilderMode(Mode::Paster);
    h->Seconds(1.0);
    Paster* sticker = nullptr;
    std::set<std::shared_ptr<Texture>> pictures;  // a tray of at least 12 different stickers
    // A set of textures counts different pictures, so two stickers sharing one count once; the
    // null entry from any sticker without a picture is removed next.
    for (Paster* s : Scene::Get().FindObjectsOfType<Paster>()) pictures.insert(s->_Texture);
    pictures.erase(nullptr);
    EXPECT_GE(pictures.size(), 12u);
    for (Paster* s : Scene::Get().FindObjectsOfType<Paster>())
        if (s->entity().name == "Sticker_heart") sticker = s;
    ASSERT_NE(sticker, nullptr);
    // Measured in the parent's space, so home means the sticker's place in its tray.
    const Vec3 home = sticker->transform().localPosition();
    const auto before = Canvas();
    // The driver cheers, with one of the greeting's voices, for a sticker that lands only.
    auto cheers = [&] {
        int n = 0;
        for (const auto& l : h->TraceEvents("animation")) n += l.find("\"zhujiaokaixin\"") != std::string::npos;
        return n;
    };
    auto voices = [&] {
        int n = 0;
        for (const auto& l : h->TraceEvents("sound")) n += l.find("\"clip\":\"m_aha_") != std::string::npos;
        return n;
    };
    // The greeting may already have spoken, so the later checks compare against this number:
    // unchanged after a miss, one more after a hit.
    const int greeted = voices();
    // Dragged to empty floor and let go.
    Vec2 a = Px(sticker->transform().position()), z = Px({2.5f, -2.8f, 0});
    h->Down(0, a.x, a.y);
    h->Frame();
    for (int i = 1; i <= 10; ++i) {
        h->Move(0, a.x + (z.x - a.x) * float(i) / 10, a.y + (z.y - a.y) * float(i) / 10);
        h->Frame();
    }
    // Proves that the sticker really followed the finger; otherwise the return home below would
    // pass without any drag.
    EXPECT_GT(Vec3::Distance(sticker->transform().localPosition(), home), 0.5f);
    h->Up(0, z.x, z.y);
    h->Frame();
    h->Seconds(0.5);
    EXPECT_EQ(Canvas(), before);
    EXPECT_LT(Vec3::Distance(sticker->transform().localPosition(), home), 1e-3f);
    EXPECT_NEAR(sticker->transform().localScale().x, 0.7f, 1e-3);
    EXPECT_EQ(Heard("sticker_pullup"), 0);
    EXPECT_EQ(cheers(), 0);
    EXPECT_EQ(voices(), greeted);
    // Onto the body it is stamped there, and it still comes home.
    Vec3 target = b->_CarModel->_Body->transform().position() + Vec3{-0.6f, -0.35f, 0};
    a = Px(sticker->transform().position());
    z = Px(target);
    h->Down(0, a.x, a.y);
    h->Frame();
    for (int i = 1; i <= 10; ++i) {
        h->Move(0, a.x + (z.x - a.x) * float(i) / 10, a.y + (z.y - a.y) * float(i) / 10);
        h->Frame();
    }
    // Checked before the finger lifts, because the sticker must already know it is over a place
    // that takes it.
    EXPECT_TRUE(sticker->m_CanPaster);
    h->Up(0, z.x, z.y);
    h->Frame();
    h->Seconds(0.6);
    EXPECT_TRUE(b->_CarModel->HasStickers());
    EXPECT_EQ(Heard("sticker_pullup"), 1);
    EXPECT_EQ(cheers(), 1);
    EXPECT_EQ(voices(), greeted + 1);
    EXPECT_EQ(b->_AreaPaint->_DrawMode(), AreaPaint::DrawMode::Paster);
    EXPECT_FALSE(b->_AreaPaint->m_AutoPaster);
    EXPECT_LT(Vec3::Distance(sticker->transform().localPosition(), home), 1e-3f);
}

TEST_F(Builder, TheBackKeyMidStrokeLeavesWithThePainting) {
    const Vec3 c = b->_AreaPaint->transform().position();
    Vec2 a = Px(c + Vec3{-1.5f, -0.45f, 0});
    h->Down(0, a.x, a.y);
    h->Frame();
    h->Move(0, a.x + 80, a.y);
    h->Frame();
    auto canvas = b->_AreaPaint->GetPaintTexture();
    h->Back();
    h->Frames(3);
    // The finger is still down and moving after the back key, so the departure has to cope with a
    // stroke that has not ended.
    h->Move(0, a.x + 160, a.y);
    for (int i = 0; i < 600 && Scene::Get().activeSceneName() != "title"; ++i) h->Frame();
    // Released only after the wait, when the title scene should be in place, and the canvas handed
    // over must still be the same.
    h->Up(0, a.x + 160, a.y);
    h->Frames(3);
    EXPECT_EQ(App::MgrData()._BusBodyTex, canvas);
    EXPECT_EQ(Scene::Get().activeSceneName(), "title");
}

}  // namespace
}  // namespace sr
