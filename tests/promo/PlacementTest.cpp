// Where the grown-ups' prompts sit on a tablet's and a phone's screen, as a player sees them:
// the promotion button and the rate sign of the title stay whole on screen, apart, and clear of
// the play button; the panel's column scrolls in the whole screen below its title bar; the rate
// dialog of the expedition selection stays whole on screen.
#include "PromoFixture.h"
#include "SeenBox.h"
#include "engine/core/Settings.h"
#include "engine/net/Network.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITexture.h"
#include "game/promo/AdButton.h"
#include "game/promo/AdView.h"
#include "game/promo/AdItem.h"
#include "game/promo/CenterRate.h"

namespace sr::test {
namespace {

class Placement : public PanelTest {};

TEST_F(Placement, TitlePromptsStayOnScreenApartAndClearOfThePlayButton) {
    for (const Screen& s : kScreens) {
        h.reset();
        Open("en", s.w, s.h);
        Network::SetOverride(NetworkReachability::NotReachable);  // the sample feed is local
        Settings::SetInt("RateInterval", 2);                        // the sign's third start
        Scene::Get().LoadScene("title");
        h->Frame();
        AdButton* ad = Scene::Get().FindObjectOfType<AdButton>();
        ASSERT_NE(ad, nullptr) << s.name;
        ASSERT_TRUE(FramesUntil([&] { return ad->_Button->GetComponent<UITexture>()->mainTexture() != nullptr; }))
            << s.name;
        h->Seconds(2.0);  // the button has slid in; the sign has come up

        const SeenBox play = Seen({"Play"});
        const SeenBox promo = Seen({"Button", "Sparkle"});
        const SeenBox rate = Seen({"English", "Board", "Stars", "OK"});
        ASSERT_FALSE(play.empty()) << s.name;
        ASSERT_FALSE(promo.empty()) << s.name << ": the promotion button is not seen";
        ASSERT_FALSE(rate.empty()) << s.name << ": the rate sign is not seen";
        EXPECT_TRUE(promo.Inside(s)) << s.name;
        EXPECT_TRUE(rate.Inside(s)) << s.name;
        // 24 px between neighbouring tap targets (content/STYLE.md), at the design scale.
        const float gap = 24.f * float(s.h) / 768.f;
        EXPECT_TRUE(promo.ClearOf(play, gap)) << s.name;
        EXPECT_TRUE(rate.ClearOf(play, gap)) << s.name;
        EXPECT_TRUE(promo.ClearOf(rate, gap)) << s.name;
    }
}

TEST_F(Placement, ThePanelsColumnFillsTheScreenBelowItsTitleBar) {
    for (const Screen& s : kScreens) {
        h.reset();
        Open("en", s.w, s.h);
        Network::SetOverride(NetworkReachability::NotReachable);
        Scene::Get().LoadScene("title");
        h->Frame();
        AdButton* ad = Scene::Get().FindObjectOfType<AdButton>();
        ASSERT_NE(ad, nullptr) << s.name;
        ASSERT_TRUE(FramesUntil([&] { return ad->m_Listening; })) << s.name;
        ad->OnClick(*ad->_Button);
        ASSERT_TRUE(FramesUntil([&] { return !Scene::Get().FindObjectsOfType<AdItem>().empty(); })) << s.name;
        h->Frame();
        auto* column = Scene::Get().FindObjectOfType<UIScrollView>();
        ASSERT_NE(column, nullptr) << s.name;
        Vec3 lo, hi;
        column->ClipWorld(lo, hi);
        Camera* ui = UIRoot::Find()->camera();
        const Vec3 bottom = ui->WorldToScreenPoint(lo), top = ui->WorldToScreenPoint(hi);
        const SeenBox bar = Seen({"TitleBar"});
        ASSERT_FALSE(bar.empty()) << s.name;
        EXPECT_NEAR(top.y, bar.bottom, 1.5f) << s.name << ": the column starts under the bar";
        EXPECT_NEAR(bottom.y, float(s.h), 1.5f) << s.name << ": and reaches the screen's bottom";
        EXPECT_LE(bottom.x, 0.f) << s.name;
        EXPECT_GE(top.x, float(s.w)) << s.name;
    }
}

TEST_F(Placement, TheRateDialogOfTheExpeditionSelectionIsWholeOnScreen) {
    for (const Screen& s : kScreens) {
        h.reset();
        Open("en", s.w, s.h);
        Settings::SetInt("CenterRateInterval", 3);
        Scene::Get().LoadScene("select_exp");
        h->Seconds(1.5);  // bounced in
        CenterRate* dialog = Scene::Get().FindObjectOfType<CenterRate>();
        ASSERT_TRUE(dialog && dialog->_All && dialog->_All->activeInHierarchy()) << s.name;
        // The panel and what is on it (the shade behind it covers the screen on purpose).
        const SeenBox box = Seen({"Panel", "OK", "Later", "Google", "Amazon", "HuaWei", "English", "English2"});
        ASSERT_FALSE(box.empty()) << s.name;
        EXPECT_TRUE(box.Inside(s)) << s.name;
    }
}

}  // namespace
}  // namespace sr::test
