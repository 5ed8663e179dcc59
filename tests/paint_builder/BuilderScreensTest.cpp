// The workshop on a tablet's and a phone's screen, as a player sees it: the colour bar and the
// tool box stand as far from the screen's left edge at 21:9 as at 4:3 (the houses do not show
// beside them) and come back there after a visit to the stickers, where the buttons keep a
// margin from the screen's edges; a finger that slides from a tool drags the tool box.
#include <gtest/gtest.h>

#include <string_view>

#include "GameTest.h"
#include "SeenBox.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/paint/MS_Builder.h"

namespace sr {
namespace {

using test::kScreens;
using test::Screen;
using test::Seen;
using test::SeenBox;

class BuilderScreens : public test::GameTest {
protected:
    void Enter(const Screen& s) {
        EngineOptions o = EngineHarness::Defaults();
        o.width = s.w;
        o.height = s.h;
        Boot(o);
        App::MgrData()._Bus = BusData(0);
        Scene::Get().LoadScene("builder");
        h->Seconds(1.5);
        builder = Scene::Get().FindObjectOfType<MS_Builder>();
        ASSERT_NE(builder, nullptr);
    }
    void TapOn(std::string_view entity) {
        const SeenBox b = Seen({entity});
        ASSERT_TRUE(b.seen()) << entity;
        h->Tap({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
        h->Seconds(2.5);  // the conveyor has carried the bus over
    }
    MS_Builder* builder = nullptr;
};

TEST_F(BuilderScreens, TheColourBarAndToolBoxKeepTheirPlaceFromTheLeftEdge) {
    float barLeft[2], boxLeft[2];
    for (int i = 0; i < 2; ++i) {
        const Screen& s = kScreens[i];
        Enter(s);
        const SeenBox bar = Seen({"ColorBar"}), box = Seen({"ToolBoard"});
        ASSERT_TRUE(bar.seen() && box.seen()) << s.name;
        EXPECT_GE(bar.left, -5) << s.name << ": the bar is whole on screen but for its rim";
        barLeft[i] = bar.left;
        boxLeft[i] = box.left;

        // Over to the stickers and back: they ride away with their station and return.
        TapOn("RightModeButton");
        ASSERT_EQ(builder->_BuilderMode(), MS_Builder::BuilderMode::Paster) << s.name;
        EXPECT_FALSE(Seen({"ColorBar"}).seen()) << s.name << ": the bar stayed in view";
        // The back and tick buttons keep clear of the edges, where a phone's corners round off.
        const SeenBox back = Seen({"LeftModeButton"}), tick = Seen({"Icon"});
        ASSERT_TRUE(back.seen() && tick.seen()) << s.name;
        EXPECT_GE(back.left, s.w == 1024 ? 10.f : 30.f) << s.name << ": the back button's margin";
        EXPECT_LE(tick.right, float(s.w) - (s.w == 1024 ? 10.f : 30.f)) << s.name << ": the tick's margin";
        TapOn("LeftModeButton");
        ASSERT_EQ(builder->_BuilderMode(), MS_Builder::BuilderMode::Paint) << s.name;
        EXPECT_NEAR(Seen({"ColorBar"}).left, bar.left, 1) << s.name;
        EXPECT_NEAR(Seen({"ToolBoard"}).left, box.left, 1) << s.name;

    }
    // Both screens are 768 pixels tall, so a world unit is as many pixels on each.
    EXPECT_NEAR(barLeft[1], barLeft[0], 2) << "the bar's distance from the left edge";
    EXPECT_NEAR(boxLeft[1], boxLeft[0], 2) << "the box's distance from the left edge";
}

// The buttons cover the box but for thin gaps: a finger that lands on a tool and slides up
// brings the tools below the screen into view, and the box stays in its column.
TEST_F(BuilderScreens, AFingerSlidingFromAToolDragsTheToolBoxUp) {
    for (const Screen& s : kScreens) {
        Enter(s);
        Entity* tool = Scene::Get().Find("Tool5");
        Entity* last = Scene::Get().Find("Tool11");  // the ninth and last
        ASSERT_TRUE(tool && last) << s.name;
        const SeenBox box = Seen({"ToolBoard"});
        ASSERT_TRUE(box.seen()) << s.name;
        EXPECT_GT(ScreenOf(last->transform().position()).y, float(s.h)) << s.name << ": the last tool starts below the screen";
        const Vec2 at = ScreenOf(tool->transform().position());
        h->Down(0, at.x, at.y);
        h->Frame();
        for (int k = 1; k <= 12; ++k) {
            h->Move(0, at.x, at.y - 30.f * float(k));
            h->Frame();
        }
        h->Up(0, at.x, at.y - 360);
        h->Frames(2);
        const SeenBox moved = Seen({"ToolBoard"});
        EXPECT_LT(moved.origin.y, box.origin.y - 100) << s.name << ": the box did not slide up";
        EXPECT_NEAR(moved.origin.x, box.origin.x, 1) << s.name << ": the box left its column";
        EXPECT_LT(ScreenOf(last->transform().position()).y, float(s.h) - 50) << s.name << ": the last tool is not in view";
    }
}

}  // namespace
}  // namespace sr
