// Every bus on the selection rests on its own pedestal between hops; the logo and the title
// board speak the device's language, and the Chinese board hangs still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/App.h"
#include "game/menus/CarButton.h"
#include "game/menus/MS_Logo.h"
#include "game/menus/MS_Title.h"

namespace sr {
namespace {

// Boots an engine in the given language and loads one scene. The language goes into the options
// before Boot, so the scene is built with it already set; the frame after LoadScene lets the load
// take effect.
struct Fresh : test::GameTest {
    void Open(const char* scene, const char* lang = "en") {
        EngineOptions o = EngineHarness::Defaults();
        o.lang = lang;
        Boot(o);
        Scene::Get().LoadScene(scene);
        h->Frame();
    }
};

using Pedestal = Fresh;

TEST_F(Pedestal, EveryBusSitsOnItsPlateExceptWhileItHops) {
    Open("selectbus");
    std::vector<CarButton*> buttons = Scene::Get().FindObjectsOfType<CarButton>();
    ASSERT_EQ(buttons.size(), 6u);
    h->Seconds(1.0);  // the drop onto the plates
    std::vector<float> rest(6), airborne(6, 0), highest(6, 0);
    // The three vectors are indexed by _ID, so the ids must run from 0 to 5; the order in which
    // the search returns the buttons doesn't matter.
    for (CarButton* b : buttons) rest[b->_ID] = b->_Bus->transform().localPosition().y;
    const double step = 1.0 / 60;
    for (int f = 0; f < 60 * 10; ++f) {
        h->Seconds(step);
        for (CarButton* b : buttons) {
            float up = b->_Bus->transform().localPosition().y - rest[b->_ID];
            highest[b->_ID] = std::max(highest[b->_ID], up);
            // More than 0.05 above the resting height counts as off the plate. Each such frame
            // adds 1/60 s, so a 0.4 s hop comes to about 24 frames.
            if (up > 0.05f) airborne[b->_ID] += float(step);
        }
    }
    for (int id = 0; id < 6; ++id) {
        // Hops come every 2 to 5 s and last about 0.4 s.
        EXPECT_GT(highest[id], 0.2f) << "bus " << id << " never hopped";
        // At the shortest gap of 2 s about five hops fit in the ten seconds, and 5 x 0.4 s is 2 s,
        // which leaves half a second of slack.
        EXPECT_LT(airborne[id], 2.5f) << "bus " << id << " spends too long off its plate";
        EXPECT_NEAR(rest[id], 0.935f, 0.05f) << "bus " << id << " at rest, above its button";
    }
}

using TitleBoard = Fresh;

TEST_F(TitleBoard, TheChineseBoardHangsStill) {
    Open("title", "zh");
    auto* title = Scene::Get().FindObjectOfType<MS_Title>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->_ChineseTitle && title->_ChineseTitle->activeSelf());
    // t is a reference and reads the live pose, while pos and euler are copies from before the
    // wait, so a slow drift shows too.
    const Transform& t = title->_ChineseTitle->transform();
    const Vec3 pos = t.position(), euler = t.eulerAngles();
    for (int i = 0; i < 6; ++i) {
        h->Seconds(0.5);
        EXPECT_NEAR(t.position().x, pos.x, 1e-4f);
        EXPECT_NEAR(t.position().y, pos.y, 1e-4f);
        EXPECT_NEAR(t.eulerAngles().z, euler.z, 1e-3f) << "at " << 0.5 * (i + 1) << " s";
    }
}

TEST_F(TitleBoard, TheLogoIsInTheDevicesLanguage) {
    struct Case {
        const char* lang;
        bool chinese;
    };
    for (Case c : {Case{"en", false}, Case{"zh", true}, Case{"zh-Hans", true}, Case{"ja", false}}) {
        Open("logo", c.lang);
        auto* logo = Scene::Get().FindObjectOfType<MS_Logo>();
        ASSERT_NE(logo, nullptr);
        ASSERT_TRUE(logo->_EnglishLogo && logo->_ChineseLogo);
        EXPECT_EQ(logo->_ChineseLogo->activeSelf(), c.chinese) << c.lang;
        EXPECT_EQ(logo->_EnglishLogo->activeSelf(), !c.chinese) << c.lang;
        // Shuts this engine down before the next Open boots one in another language.
        h.reset();
    }
}

}  // namespace
}  // namespace sr
