// Every expedition that exists has its button on the selection screen, each whole on a tablet's
// and a phone's screen with room between them for a small finger (the buttons stand in two rows).
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/menus/ExpButton.h"

namespace sr {
namespace {

// A box in pixels with y growing downwards, so top is the smaller number.
struct ScreenBox {
    float left, top, right, bottom;
};

class SelectExpLayout : public test::GameTest, public ::testing::WithParamInterface<test::Screen> {
protected:
    // World y grows upwards and screen y downwards, so the world's upper corner gives the smaller
    // screen y. Sorting each axis again keeps left below right and top below bottom, which the
    // comparisons in the test depend on.
    static ScreenBox OnScreen(Vec2 worldMin, Vec2 worldMax) {
        Vec2 a = ScreenOf({worldMin.x, worldMin.y, 0});
        Vec2 b = ScreenOf({worldMax.x, worldMax.y, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
};

TEST_P(SelectExpLayout, EveryExpeditionsButtonIsWholeOnScreenAndClearOfTheOthers) {
    // The screen's size has to be in the options before Boot, which starts the engine with them.
    EngineOptions o = EngineHarness::Defaults();
    o.width = GetParam().w;
    o.height = GetParam().h;
    Boot(o);
    App::MgrData()._Bus = BusData(0);
    Scene::Get().LoadScene("select_exp");
    h->Seconds(1.2);  // every dinosaur has popped up
    std::vector<ExpButton*> buttons = Scene::Get().FindObjectsOfType<ExpButton>(true);
    std::vector<std::string> names;
    std::vector<ScreenBox> boxes;
    for (ExpButton* b : buttons) {
        names.push_back(b->_ExpName);
        const Bounds& picture = b->_Button->GetComponent<SpriteRenderer>()->worldBounds();
        Vec2 lo{picture.min.x, picture.min.y}, hi{picture.max.x, picture.max.y};
        Vec2 dlo, dhi;
        // This has to stop the test on failure: dlo and dhi hold nothing until Bounds fills them.
        ASSERT_TRUE(b->_Collider && b->_Collider->Bounds(dlo, dhi)) << b->_ExpName << ": its dinosaur takes taps";
        // The box covers the picture and the dinosaur's tap area together, as either may reach
        // beyond the other.
        lo = {std::min(lo.x, dlo.x), std::min(lo.y, dlo.y)};
        hi = {std::max(hi.x, dhi.x), std::max(hi.y, dhi.y)};
        ScreenBox s = OnScreen(lo, hi);
        EXPECT_GE(s.left, 0) << b->_ExpName;
        EXPECT_GE(s.top, 0) << b->_ExpName;
        EXPECT_LE(s.right, float(GetParam().w)) << b->_ExpName;
        EXPECT_LE(s.bottom, float(GetParam().h)) << b->_ExpName;
        boxes.push_back(s);
    }
    // A sorted copy, because names must keep the order of boxes for the messages below.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"exp_meadow", "exp_ocean", "exp_sky", "exp_snow", "exp_town"}));
    // Each pair is compared once, and 24 pixels clear on one side is enough: if one box ends at
    // 300 on the right, the other may start at 324, whatever their heights.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_TRUE(boxes[i].right + 24 <= boxes[j].left || boxes[j].right + 24 <= boxes[i].left ||
                        boxes[i].bottom + 24 <= boxes[j].top || boxes[j].bottom + 24 <= boxes[i].top)
                << names[i] << " and " << names[j] << " touch";
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectExpLayout, ::testing::ValuesIn(test::kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr
