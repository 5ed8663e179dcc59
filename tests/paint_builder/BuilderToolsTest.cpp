// Each tool button of the builder selects its own tool on the canvas: mode, brush images and
// size, colours, and how much the scatter stamps turn.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/BrushButton.h"
#include "game/paint/ColorBar.h"
#include "game/paint/MS_Builder.h"

namespace sr {
namespace {

using Mode = AreaPaint::DrawMode;

// Selects the tools one after another through their buttons and reads the resulting settings
// straight from the canvas, with no touches involved. The colour is chosen once at the start, and
// the canvas is put into a different state before each selection, so a value left over from the
// previous tool cannot pass as the new one.
class BuilderTools : public test::GameTest {
protected:
    void SetUp() override {
        Boot();
        App::MgrData()._Bus = BusData(1);
        Scene::Get().LoadScene("builder");
        h->Frames(3);
        b = Scene::Get().FindObjectOfType<MS_Builder>();
        ASSERT_TRUE(b && b->_AreaPaint && b->_ColorBar);
    }
    MS_Builder* b = nullptr;
};

TEST_F(BuilderTools, EveryButtonSelectsItsToolInTheChosenColours) {
    struct Tool {
        int id;
        Mode mode;
        // With -1 the size check is skipped. The three fields below are compared only for
        // ScatterPro tools.
        int brushSize;  // -1: not the tool's to set
        float rotate;
        bool imageSet, subColours;
    };
    // Ids 5 and 11 are two buttons with the same wipe settings.
    const Tool tools[] = {
        {1, Mode::Pencil, 5, 0, false, false},     {2, Mode::Brush, 5, 0, false, false},
        {3, Mode::Spray, -1, 0, false, false},     {4, Mode::ScatterPro, -1, 1, false, true},
        {5, Mode::Wipe, 20, 0, false, false},      {11, Mode::Wipe, 20, 0, false, false},
        {6, Mode::ScatterPro, -1, 1, true, true},  {7, Mode::ScatterPro, -1, 0, false, true},
        {8, Mode::ScatterPro, -1, 0, true, true},
    };
    b->_ColorBar->SelectColor(3);
    AreaPaint& p = *b->_AreaPaint;
    const Color32 ink = p._PaintColor;
    ASSERT_EQ(ink, Color32::From(b->_ColorBar->_Colors[3]));
    const std::vector<Color32> subColours = b->_ColorBar->GetSelectSubColors();
    ASSERT_FALSE(subColours.empty());
    for (const Tool& t : tools) {
        BrushButton* button = nullptr;
        for (auto& candidate : b->_BrushButtons)
            if (candidate && candidate->_ID == t.id) button = candidate.get();
        ASSERT_NE(button, nullptr) << "tool " << t.id;
        // Only tool 1, the pencil, may come without brush pictures.
        ASSERT_FALSE(button->_Brushes.empty() && t.id != 1) << "tool " << t.id << " has its brush pictures";
        // Size 9 and turn 0.5 appear nowhere in the table, so a button that fails to set its own
        // value is caught.
        p.UsePencil(9);  // something else first
        p.m_RotateValue = 0.5f;
        button->SelectBrush();
        EXPECT_EQ(p._DrawMode(), t.mode) << "tool " << t.id;
        EXPECT_EQ(b->_CurrentBrush.get(), button) << "tool " << t.id;
        if (t.brushSize >= 0) {
            EXPECT_EQ(p._BrushSize, t.brushSize) << "tool " << t.id;
        }
        if (t.mode == Mode::Pencil || t.mode == Mode::Wipe) {
            // The width is twice the size: 5 gives 10 for the pencil, 20 gives 40 for the wipers.
            EXPECT_EQ(p.m_BrushWidth, 2 * t.brushSize) << "tool " << t.id;
        }
        EXPECT_EQ(p._PaintColor, ink) << "tool " << t.id << " keeps the chosen colour";
        if (t.mode == Mode::ScatterPro) {
            EXPECT_EQ(p.m_RotateValue, t.rotate) << "tool " << t.id;
            EXPECT_EQ(p.m_ScaleValue, 1.f) << "tool " << t.id;
            EXPECT_EQ(p.m_NeedMultBrushes, t.imageSet) << "tool " << t.id;
            if (t.imageSet) {
                // One set of pixels is expected for each of the button's pictures.
                EXPECT_EQ(p.m_MultBrushPixels.size(), button->_Brushes.size()) << "tool " << t.id;
            }
            EXPECT_EQ(p.m_NeedCustomColors, t.subColours) << "tool " << t.id;
            EXPECT_EQ(p.m_CustomColors, subColours) << "tool " << t.id;
        }
        if (t.mode == Mode::Pencil || t.mode == Mode::Brush || t.mode == Mode::Spray) {
            // The brush is in the chosen colour wherever it paints.
            int opaque = 0;
            // Four bytes make a pixel, with alpha last; fully clear pixels are skipped as their
            // colour never shows.
            for (size_t i = 0; i + 3 < p.m_BrushPixels.size(); i += 4) {
                if (p.m_BrushPixels[i + 3] == 0) continue;
                ++opaque;
                // The ink's alpha is put in place of the pixel's own, so half-clear edges are
                // compared by colour alone.
                ASSERT_EQ((Color32{p.m_BrushPixels[i], p.m_BrushPixels[i + 1], p.m_BrushPixels[i + 2], ink.a}), ink)
                    << "tool " << t.id;
            }
            // Without this, a brush that is wholly clear would pass the loop unchecked.
            EXPECT_GT(opaque, 0) << "tool " << t.id;
        }
    }
}

}  // namespace
}  // namespace sr
