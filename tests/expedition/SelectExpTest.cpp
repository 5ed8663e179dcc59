// The expedition selection as built: the guide and the buttons appear on their timings, and
// the first dinosaur tapped picks the one expedition that is entered.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/menus/ExpButton.h"
#include "game/menus/MS_SE.h"

namespace sr {
namespace {

// Boots the game and starts recording before each test, so loads shows which expeditions a test's
// taps have entered.
class SelectExp : public test::GameTest {
protected:
    void SetUp() override {
        Boot();
        RecordLoads();
    }
    void Tap(Entity& e) { h->Tap(ScreenOf(e.transform().position() + Vec3{0, 0.1f, 0}), 2); }
};

TEST_F(SelectExp, ButtonDinosaursPopUpATenthOfASecondApartAndTheGuideAfterASecond) {
    // The text is left open after the guide; the loop adds five buttons and the line after it
    // closes the list.
    std::string doc = R"({ "entities": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3.84}, {"type": "UIEventCamera"}]},
      {"id": 2, "name": "Root", "components": [{"type": "MS_SE", "_Dino": {"ref": 3}}]},
      {"id": 3, "name": "Guide", "active": false, "components": [{"type": "SkeletonAnimation", "skeletonData": "Animations/dino_6", "animationName": "dengdai"}]})";
    for (int i = 0; i < 5; ++i) {
        // Each button takes an even id and its dinosaur the next odd one, so B3 is 16 and its
        // dinosaur 17. The numbers have to stay clear of ids 1 to 3 above.
        int b = 10 + 2 * i;
        doc += ",{\"id\": " + std::to_string(b) + ", \"name\": \"B" + std::to_string(i) +
               "\", \"components\": [{\"type\": \"SkeletonAnimation\", \"skeletonData\": \"Animations/exp_circle\"}, "
               "{\"type\": \"ExpButton\", \"_Button\": {\"ref\": " + std::to_string(b) + "}, \"_Dino\": {\"ref\": " +
               std::to_string(b + 1) + "}, \"_ID\": " + std::to_string(i) + ", \"_ExpName\": \"exp_meadow\"}]}";
        doc += ",{\"id\": " + std::to_string(b + 1) + ", \"parent\": " + std::to_string(b) +
               ", \"name\": \"Dino\", \"active\": false, \"components\": [{\"type\": \"SkeletonAnimation\", "
               "\"skeletonData\": \"Animations/dino_0\"}, {\"type\": \"CircleCollider2D\", \"radius\": 0.7, \"isTrigger\": true}]}";
    }
    doc += "]}";
    h->LoadScene(doc);
    auto buttons = Scene::Get().FindObjectsOfType<ExpButton>(true);
    ASSERT_EQ(buttons.size(), 5u);
    // -1 means not seen yet, so only the first frame in which a dinosaur is active sets its time.
    // The index is the button's _ID, which makes the order of buttons irrelevant.
    std::vector<double> shown(5, -1);
    double guide = -1;
    double t0 = Time::timeD();
    // Runs a little past the guide's second, so that a guide coming slightly late is still caught
    // and timed.
    while (Time::timeD() - t0 < 1.2) {
        h->Frame();
        for (ExpButton* b : buttons)
            if (shown[size_t(b->_ID)] < 0 && b->_Dino->activeSelf()) {
                shown[size_t(b->_ID)] = Time::timeD() - t0;
                EXPECT_EQ(b->m_DinoSkeAni->CurrentName(), "chuxian") << b->_ID;
                EXPECT_NE(b->_Collider.get(), nullptr);
            }
        // The guide starts inactive, so the search has to include inactive entities.
        Entity* g = Scene::Get().FindIncludingInactive("Guide");
        if (guide < 0 && g->activeSelf()) {
            guide = Time::timeD() - t0;
            EXPECT_EQ(g->GetComponent<SkeletonAnimation>()->CurrentName(), "chuxian");
        }
    }
    // 0.04 is less than half the step between two buttons, so none can pass with its neighbour's
    // time: the third has to come between 0.16 and 0.24 s.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(shown[size_t(i)], 0.1 * i, 0.04) << i;
    EXPECT_NEAR(guide, 1.0, 0.04);
}

TEST_F(SelectExp, TheFirstTapFreezesEveryButtonAndEntersTheExpeditionWithTheChosenBus) {
    App::MgrData()._Bus = BusData(3);
    Scene::Get().LoadScene("select_exp");
    h->Frame();
    auto buttons = Scene::Get().FindObjectsOfType<ExpButton>(true);
    ASSERT_FALSE(buttons.empty());
    for (ExpButton* b : buttons) EXPECT_FALSE(b->_ExpName.empty());
    // With a tenth of a second between buttons, the fifth dinosaur comes at 0.4 s, so by now all
    // of them are out.
    h->Seconds(0.8);
    ExpButton* meadow = nullptr;
    for (ExpButton* b : buttons)
        if (b->_ExpName == "exp_meadow") meadow = b;
    ASSERT_NE(meadow, nullptr);
    Tap(*meadow->_Dino);
    // All the buttons are checked, not just the tapped one: a second finger on another dinosaur
    // must not pick a second expedition.
    for (ExpButton* b : buttons) EXPECT_FALSE(b->_Collider->enabled()) << b->_ExpName;
    EXPECT_EQ(meadow->m_CircleSkeAni->CurrentName(), "animation3");
    // If this tap counted too, loads would hold exp_meadow twice at the end.
    Tap(*meadow->_Dino);  // a second tap: its listener is gone
    h->Seconds(1.2);
    bool haveBus = App::MgrData()._BusPre != nullptr;
    // The outcome depends on whether the content has a template for bus 3, so the test asks for
    // the file and checks the matching branch.
    if (Resources::Exists("Prefabs/bus-3", {".json"})) {
        ASSERT_TRUE(haveBus);
        EXPECT_EQ(loads, (std::vector<std::string>{"exp_meadow"}));
    } else {
        // Without the bus template nothing is entered, and the log says why.
        EXPECT_TRUE(loads.empty());
        EXPECT_TRUE(h->LogContains("no template \"Prefabs/bus-3\""));
    }
}

}  // namespace
}  // namespace sr
