// Back key, confirmation panel, home button, layout hooks and the background follow.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "game/core/App.h"
#include "game/core/MgrLevel.h"
#include "game/menus/ConfirmView.h"
#include "game/menus/Detection.h"
#include "game/menus/Home.h"
#include "game/menus/MoveBG.h"
#include "game/menus/QuitApp.h"

namespace sr {
namespace {

// Puts small scenes together from JSON and drives their menu components with simulated back
// presses, taps and direct handler calls. The results are read from the names in `loads`, the
// sounds heard, the time scale and the objects left in the scene. Navigation's own SetUp only
// boots the game and starts recording, so a test has to load a scene before it presses anything.
// HomeButton adds a home button under the UI root of such a scene. The last two tests use neither
// fixture and create a harness of their own.
class Navigation : public test::GameTest {
protected:
    void SetUp() override {
        Boot();
        RecordLoads();
    }
    // The back type is pasted into the JSON as it stands, so it must be text that needs no
    // escaping. The scene has a UI root because the "EXP" type hangs its panel there. This method
    // shares its name with the engine's Scene class, yet Scene::Get() in the tests still finds the
    // class, since C++ ignores functions when it looks up a name before "::".
    void Scene(const std::string& backType) {
        h->LoadScene(R"({"entities":[
          {"id":1,"name":"Main Camera","transform":{"position":[0,0,-10]},
           "components":[{"type":"Camera","orthographic":true,"orthographicSize":3.84}]},
          {"id":2,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
          {"id":3,"name":"Back","components":[{"type":"QuitApp","_BackType":")" + backType + R"("}]}]})");
    }
};

// In "Quit" mode one press and one frame are enough to set the engine's quitting flag. "Title"
// mode has the next test to itself.
TEST_F(Navigation, BackKeyQuitsOrReturnsToTheTitleOnce) {
    Scene("Quit");
    h->Back();
    h->Frame();
    EXPECT_TRUE(Engine::Get().quitting());
}

TEST_F(Navigation, HeldBackKeyInTitleModeStartsOneLoad) {
    Scene("Title");
    // A press in each of twenty frames stands for a held key. Only the first may start a load: the
    // entity that listens is gone afterwards, so the later presses find nobody.
    for (int i = 0; i < 20; ++i) {
        h->Back();
        h->Frame();
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"title"}));
    EXPECT_EQ(Scene::Get().Find("Back"), nullptr) << "the handler leaves with the first press";
}

TEST_F(Navigation, ExpeditionBackOpensOnePanelThatFreezesTheGame) {
    Scene("EXP");
    h->Back();
    h->Frame();
    h->Frame();
    auto panels = Scene::Get().FindObjectsOfType<ConfirmView>();
    ASSERT_EQ(panels.size(), 1u);
    // The panel must be a child of the UI root and take over its layer, and it stops game time as
    // it opens.
    EXPECT_EQ(panels[0]->entity().parent(), &UIRoot::Find()->entity());
    EXPECT_EQ(panels[0]->entity().layer, UIRoot::Find()->entity().layer);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // With the panel still open, a second press neither stacks another one on top nor answers the
    // question.
    h->Back();
    h->Frame();
    EXPECT_EQ(Scene::Get().FindObjectsOfType<ConfirmView>().size(), 1u);
    EXPECT_TRUE(loads.empty());
}

TEST_F(Navigation, ConfirmButtonsAnswerWhileTimeStandsStill) {
    Scene("EXP");
    float t0 = 0;
    h->Back();
    h->Frames(2);
    t0 = Time::time();
    h->Seconds(1.0);
    EXPECT_FLOAT_EQ(Time::time(), t0) << "game time stands still under the panel";

    // A real tap on the close button, through the UI events, while the time scale is 0.
    ConfirmView* view = Scene::Get().FindObjectOfType<ConfirmView>();
    Vec3 p = view->closeButton->transform().position();
    float sx = 0, sy = 0;
    // The position is converted for the button's own layer. The assert ends the test if that gives
    // no screen point, because the tap would then go to whatever sx and sy happen to hold.
    ASSERT_TRUE(Engine::Get().worldToScreen(p.x, p.y, p.z, view->closeButton->layer, sx, sy));
    h->Down(0, sx, sy);
    h->Frame();
    h->Up(0, sx, sy);
    h->Frames(2);
    EXPECT_EQ(Scene::Get().FindObjectOfType<ConfirmView>(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(Heard("button_press"), 1);
    EXPECT_TRUE(loads.empty());

    h->Seconds(0.3);  // a moment later: the same sound at once would be heard as one
    h->Back();
    h->Frames(2);
    view = Scene::Get().FindObjectOfType<ConfirmView>();
    ASSERT_NE(view, nullptr) << "a later press asks again";
    // The first answer counts: OnTrue restarts time and loads the title, and OnClose right behind
    // it adds no sound. The total is therefore 2, one from the earlier close and one from here,
    // not 3.
    view->OnTrue();
    view->OnClose();  // a second answer in the same frame is not taken
    h->Frame();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(loads, (std::vector<std::string>{"title"}));
    EXPECT_EQ(Heard("button_press"), 2);
}

// Without a UI root there is nowhere to put the panel. The time scale has to stay at 1 then, as no
// panel would be there to set it going again.
TEST_F(Navigation, ExpeditionBackWithoutUIRootLogsAndGoesOn) {
    h->LoadScene(R"({"entities":[{"id":1,"name":"Back","components":[{"type":"QuitApp","_BackType":"EXP"}]}]})");
    h->Back();
    h->Frame();
    EXPECT_TRUE(h->LogContains("needs a UIRoot"));
    EXPECT_EQ(Scene::Get().FindObjectOfType<ConfirmView>(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

class HomeButton : public Navigation {
protected:
    void SetUp() override {
        Navigation::SetUp();
        Scene("Title");
        // The scene must be loaded before this line, because the UI root it finds is dereferenced
        // at once.
        UIRoot::AddChild(UIRoot::Find()->entity(), *Resources::LoadTemplate("Home/HomeButton"));
        h->Frame();
        home = Scene::Get().FindObjectOfType<Home>();
        ASSERT_NE(home, nullptr);
        // The "builder" that a later test expects in `loads` comes from this value.
        home->_NextLevel = "builder";
        h->Frame();
    }
    Home* home = nullptr;
};

// The lock is still open 1.9 s after the tap and shut at 2.1 s, which brackets the two seconds.
// The pictures swap by scale, the hidden one at 0 and the shown one at 1, and have swapped back by
// 3.1 s. The check at 0.5 s allows 0.65 to 1.35.
TEST_F(HomeButton, OneTapOpensTheLockForTwoSeconds) {
    EXPECT_EQ(home->_UnlockSprite->transform().localScale().x, 0.f);
    home->OnClick();
    EXPECT_FALSE(home->_Lock());
    EXPECT_EQ(Heard("button_press"), 1);
    h->Seconds(0.5);
    EXPECT_NEAR(home->_UnlockSprite->transform().localScale().x, 1.f, 0.35f);
    h->Seconds(1.4);
    EXPECT_FALSE(home->_Lock());
    h->Seconds(0.2);
    EXPECT_TRUE(home->_Lock());
    h->Seconds(1.0);
    EXPECT_NEAR(home->_UnlockSprite->transform().localScale().x, 0.f, 0.01f);
    EXPECT_NEAR(home->_LockSprite->transform().localScale().x, 1.f, 0.01f);
    EXPECT_TRUE(loads.empty());
}

// A second tap is taken after 1.0 s but not after 0.2 s, as the next test shows, so the shortest
// accepted wait lies between the two. The load is requested inside OnClick itself: no frame runs
// before the check.
TEST_F(HomeButton, SecondTapOneSecondLaterLeaves) {
    home->OnClick();
    h->Seconds(1.0);
    home->OnClick();
    EXPECT_EQ(loads, (std::vector<std::string>{"builder"}));
    EXPECT_EQ(Heard("button_confirm"), 1);
}

TEST_F(HomeButton, SecondTapTooSoonIsIgnored) {
    home->OnClick();
    h->Seconds(0.2);
    home->OnClick();
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(home->_Lock());
    EXPECT_EQ(Heard("button_confirm"), 0);
}

// The button starts locked, so the lock picture is the one that grows to 1.2 and goes back to 1,
// each within 0.3 s.
TEST_F(HomeButton, PressGrowsTheCurrentPictureUnlessTapsAreLocked) {
    home->OnPress(true);
    h->Seconds(0.3);
    EXPECT_NEAR(home->_LockSprite->transform().localScale().x, 1.2f, 0.01f);
    home->OnPress(false);
    h->Seconds(0.3);
    EXPECT_NEAR(home->_LockSprite->transform().localScale().x, 1.f, 0.01f);
}

TEST(Detection, AdapterMovesToTheFixedXOfEachKind) {
    EngineHarness h;
    struct Case {
        Detection::DeviceType type;
        float x;
    };
    const Case cases[] = {{Detection::DeviceType::Home, 50.f},     {Detection::DeviceType::Ad, -170.f},
                          {Detection::DeviceType::AdClose, -432.3f}, {Detection::DeviceType::Rate, -3.5f},
                          {Detection::DeviceType::None, 7.f}};
    for (const Case& c : cases) {
        Entity* e = Entity::Create("button");
        // Three different coordinates show that only x is replaced while y and z stay. For None x
        // stays too, hence the expected 7.
        e->transform().localPosition({7, 8, 9});
        Detection::Adapter(*e, c.type);
        EXPECT_EQ(e->transform().localPosition(), (Vec3{c.x, 8, 9})) << int(c.type);
    }
    bool called = false;
    Detection::DetectionDeviceModel([&] { called = true; });
    // No frame has run since the call, so this checks only that the callback isn't called on the
    // spot.
    EXPECT_FALSE(called);
}

TEST(MoveBG, FollowsTheCameraAtNineTenths) {
    EngineHarness h;
    h.LoadScene(R"({"entities":[
      {"id":1,"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]},
      {"id":2,"name":"BG","transform":{"position":[3,0,4]},"components":[{"type":"MoveBG"}]}]})");
    Camera::main()->transform().position({5, 10, -10});
    h.Frame();
    // Only the height follows: 0.9 x 10 gives 9. The camera's x of 5 leaves the background's x at
    // 3, and its z stays 4.
    EXPECT_EQ(Scene::Get().Find("BG")->transform().position(), (Vec3{3, 9, 4}));
}

}  // namespace
}  // namespace sr
