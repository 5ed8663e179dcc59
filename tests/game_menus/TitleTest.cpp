// The title scene as built: language switch and sign release, the weather and colour cycle,
// the turning world and the play button's dead time.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrLevel.h"
#include "game/menus/MS_Title.h"

namespace sr {
namespace {

// Opens the real title scene in a chosen language and checks it just before and just after each
// change is due. The language goes in with the engine options, so it is set before the scene is
// loaded. Title::Open therefore takes the place of a SetUp and must come first in a test, since it
// also fills `title`. Waits add up within a test, and each later check depends on those before it.
// The last test builds its own engine for each screen size and looks at drawn pixels instead.
EngineOptions WithLang(const char* lang) {
    EngineOptions o = EngineHarness::Defaults();
    o.lang = lang;
    return o;
}

class Title : public test::GameTest {
protected:
    void Open(const char* lang) {
        Boot(WithLang(lang));
        Scene::Get().LoadScene("title");
        // This frame already counts towards the scene's time, so the scene is one frame ahead of
        // the waits a test adds up. The checks keep about 0.1 s or more away from the moment a
        // change is due.
        h->Frame();
        title = Scene::Get().FindObjectOfType<MS_Title>();
        ASSERT_NE(title, nullptr);
    }
    int Loads() {
        int n = 0;
        for (auto& l : h->TraceEvents("scene"))
            if (l.find("\"Loading\"") != std::string::npos) ++n;
        return n;
    }
    MS_Title* title = nullptr;
};

TEST_F(Title, EnglishSignIsShownAndReleasedAfterOnePointOneSeconds) {
    Open("en");
    EXPECT_TRUE(title->_EnglishTitle->activeSelf());
    EXPECT_FALSE(title->_ChineseTitle->activeSelf());
    Rigidbody2D* rig = title->_TitleRig.get();
    float startY = rig->entity().transform().position().y;
    // Still held at 1.0 s and free at 1.2 s, which brackets the release at 1.1 s. The constraints
    // must be lifted as well, and the fall is measured against the height noted before any
    // waiting.
    h->Seconds(1.0);
    EXPECT_TRUE(rig->isKinematic());
    h->Seconds(0.2);
    EXPECT_FALSE(rig->isKinematic());
    EXPECT_EQ(rig->constraints(), RigidbodyConstraints2D::None);
    h->Seconds(1.0);
    EXPECT_LT(rig->entity().transform().position().y, startY - 1.f) << "the sign drops";
}

TEST_F(Title, ChineseBoardStaysAndTheEnglishSignIsNeverReleased) {
    Open("zh");
    EXPECT_TRUE(title->_ChineseTitle->activeSelf());
    EXPECT_FALSE(title->_EnglishTitle->activeSelf());
    // Three seconds is well past the 1.1 s at which the English sign would have been let go.
    h->Seconds(3.0);
    EXPECT_TRUE(title->_TitleRig->isKinematic());
}

TEST_F(Title, WeatherAndColoursFollowTheFortyEightSecondCycle) {
    Open("en");
    ParticleSystem& rain = *title->_Rain;
    ParticleSystem& snow = *title->_Snow;
    auto& sky = *title->_Sky->GetComponent<SpriteRenderer>();
    h->Seconds(0.5);
    EXPECT_NEAR(sky.color.r, title->_SkyColors[0].r, 0.01);
    EXPECT_EQ(rain.emissionRate, 0);
    EXPECT_EQ(snow.emissionRate, 0);
    // The waits are cumulative: 0.5 + 17.4 = 17.9 s, and 0.2 more gives 18.1 s. Each pair of
    // checks so encloses one switch, rain on at 18 s and snow for rain at 30 s.
    h->Seconds(17.4);  // 17.9 s
    EXPECT_EQ(rain.emissionRate, 0);
    h->Seconds(0.2);  // 18.1 s
    EXPECT_EQ(rain.emissionRate, 80);
    EXPECT_EQ(snow.emissionRate, 0);
    h->Seconds(11.8);  // 29.9 s: the rain's colour phase has arrived
    EXPECT_NEAR(sky.color.g, title->_SkyColors[2].g, 0.01);
    EXPECT_EQ(rain.emissionRate, 80);
    h->Seconds(0.2);  // 30.1 s
    EXPECT_EQ(snow.emissionRate, 30);
    EXPECT_EQ(rain.emissionRate, 0);
    h->Seconds(12.0);  // 42.1 s
    // Stopping the snow sets only its rate to 0. The particles already in the air are kept, so the
    // count must still be above zero.
    EXPECT_EQ(snow.emissionRate, 0);
    EXPECT_GT(snow.particleCount(), 0) << "flakes already falling finish their fall";
}

TEST_F(Title, ExactlyTwoConsecutiveSceneryPiecesAreShownAsTheWorldTurns) {
    Open("en");
    auto shown = [&] {
        std::vector<int> v;
        for (size_t i = 0; i < title->_Ts.size(); ++i)
            if (title->_Ts[i]->activeSelf()) v.push_back(int(i));
        return v;
    };
    ASSERT_EQ(title->_Ts.size(), 8u);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
    h->Seconds(6.1);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
    // The pair moves on by one piece every 6 s. At 6.1 + 36 = 42.1 s seven steps are done, which
    // gives piece 7 and, past the end of eight, piece 0. One more step at 48.1 s closes the round.
    h->Seconds(6.0 * 6);
    EXPECT_EQ(shown(), (std::vector<int>{0, 7}));  // pieces 7 and 0: the cycle wraps
    h->Seconds(6.0);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
    EXPECT_EQ(title->m_Index1, 0);
    EXPECT_EQ(title->m_Index2, 2);
    // 30 degrees a second, counter-clockwise.
    float before = title->_Map->transform().eulerAngles().z;
    h->Seconds(1.0);
    float turned = title->_Map->transform().eulerAngles().z - before;
    // The angle may pass 360 during this second: from 350 to 20 the difference is -330, and adding
    // 360 gives the real 30.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 30.f, 1.5f);
}

TEST_F(Title, PlayButtonIsDeadForThreeSecondsThenStartsOneLoad) {
    Open("en");
    int accepted = 0;
    // Counts the loads as they are announced and checks where they lead. The click further down is
    // invoked directly, with no frame after it, so the announcement has to come during the click.
    EngineHarness::Keep(App::MgrLevel().Event_BeforeLoad.Connect([&](std::string name) {
        EXPECT_EQ(name, "selectbus");
        ++accepted;
    }));
    Entity& play = *title->_Play;
    h->Seconds(2.8);
    EXPECT_EQ(play.GetComponent<UIEventListener>(), nullptr) << "no listener before 3 s";
    h->Seconds(0.3);
    auto* l = play.GetComponent<UIEventListener>();
    ASSERT_NE(l, nullptr);
    l->onClick.Invoke(play);
    EXPECT_EQ(accepted, 1);
    // The handler removes itself when it runs, so a further tap would find nothing to call.
    EXPECT_EQ(l->onClick.Count(), 0u) << "the button works once";
    EXPECT_EQ(h->TraceEvents("sound").back().find("index_truck_press") != std::string::npos, true);
}

// The round world fills the bottom of the screen out to its corners (grass or its ring road),
// on a tablet and on a phone's wide screen alike, however far it has turned: no sky below it.
TEST(TitleWorld, ReachesTheBottomCornersOnEveryScreen) {
    for (const test::Screen& screen : test::kScreens) {
        SCOPED_TRACE(screen.name);
        App::ResetForTests();
        EngineOptions o = EngineHarness::Defaults();
        o.width = screen.w;
        o.height = screen.h;
        // The engine is held by pointer so that it can be destroyed before App is reset at the end
        // of the round. The next screen size then starts from a fresh state.
        auto h = std::make_unique<EngineHarness>(o);
        Scene::Get().LoadScene("title");
        for (int turn = 0; turn < 3; ++turn) {
            // Three looks 2 s apart see the world about 60 degrees further round each time, at 30
            // degrees a second.
            h->Seconds(2);
            RenderSystem::Get()->DrawFrame();
            auto frame = RenderSystem::Get()->ReadScreen();
            ASSERT_TRUE(frame);
            // One pixel in from the left and right edges, and one row up from the bottom.
            for (int x : {1, screen.w - 2}) {
                const Color32 c = frame->GetPixel32(x, 1);  // row 0 is the bottom
                // Blue and green must both be high, so a bright green with little blue isn't taken
                // for sky.
                const bool sky = c.b > 225 && c.g > 225;  // the pale sky, whatever its hue of the day
                EXPECT_FALSE(sky) << "corner at x " << x << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
            }
        }
        h.reset();
        App::ResetForTests();
    }
}

}  // namespace
}  // namespace sr
