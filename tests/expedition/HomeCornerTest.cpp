// The padlocked home button of the expedition selection and of the meadow, as a player meets
// it: in the top-left corner on a tablet and a phone, away from where a driving finger goes
// (right of the bus), and two taps a second apart lead to the title. While a finger drives,
// the expedition takes no second finger (its event camera is single-touch).
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/automation/ScreenView.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"

namespace sr {
namespace {

class HomeCorner : public test::GameTest {};

TEST_F(HomeCorner, TwoTapsInTheTopLeftCornerLeadHome) {
    for (const test::Screen& s : test::kScreens) {
        for (const char* scene : {"select_exp", "exp_meadow"}) {
            EngineOptions o = EngineHarness::Defaults();
            o.width = s.w;
            o.height = s.h;
            Boot(o);
            loads.clear();
            RecordLoads();
            App::MgrData()._Bus = BusData(2);
            Scene::Get().LoadScene(scene);
            h->Seconds(1.5);
            const SeenPicture* home = nullptr;
            const auto seen = ScreenView::Look();
            for (const SeenPicture& p : seen)
                if (p.entity == "HomeButton") home = &p;
            ASSERT_NE(home, nullptr) << scene << " " << s.name;
            EXPECT_LE(home->right, float(s.w) * 0.2f) << scene << " " << s.name;
            EXPECT_LE(home->bottom, float(s.h) * 0.25f) << scene << " " << s.name;
            EXPECT_GE(home->left, 0.f);
            EXPECT_GE(home->top, 0.f);
            const Vec2 at = home->centre();
            for (int tap = 0; tap < 2; ++tap) {
                h->Down(1, at.x, at.y);
                h->Frame();
                h->Up(1, at.x, at.y);
                h->Seconds(tap == 0 ? 1.0 : 0.2);
                if (tap == 0) {
                    EXPECT_TRUE(loads.empty()) << scene << " " << s.name << ": one tap only unlocks";
                }
            }
            EXPECT_EQ(loads, (std::vector<std::string>{"title"})) << scene << " " << s.name;
        }
    }
}

}  // namespace
}  // namespace sr
