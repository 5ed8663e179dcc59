// The rate sign of the title and the rate dialog of the expedition selection, as built:
// their counters over many starts, their languages and badges, and both links behind the gate.
#include "PromoFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Settings.h"
#include <set>
#include "game/promo/CenterRate.h"
#include "game/promo/NumLockView.h"
#include "game/promo/Rate.h"

namespace sr::test {
namespace {

class RatePrompts : public PromoTest {
protected:
    // A start of the screen: the scene loaded afresh, its first frame run.
    void Start(const char* scene) {
        Scene::Get().LoadScene(scene);
        h->Frame();
    }
    bool SignShown() {
        Rate* rate = Scene::Get().FindObjectOfType<Rate>();
        return rate && rate->OK && rate->OK->activeSelf() &&
               (rate->_English->activeSelf() || rate->_Chinese->activeSelf());
    }
    bool DialogShown() {
        CenterRate* dialog = Scene::Get().FindObjectOfType<CenterRate>();
        return dialog && dialog->_All && dialog->_All->activeSelf();
    }
    void PassGate() {
        h->Frame();
        NumLockView* gate = Scene::Get().FindObjectOfType<NumLockView>();
        ASSERT_NE(gate, nullptr);
        Tap(*gate->_Anses[size_t(gate->m_TrueAnsID)]);
        h->Seconds(0.7);
    }
    void CloseGate() {
        h->Frame();
        NumLockView* gate = Scene::Get().FindObjectOfType<NumLockView>();
        ASSERT_NE(gate, nullptr);
        Tap(*gate->_Close);
        h->Frame();
    }
};

TEST_F(RatePrompts, SignShowsFromTheThirdStartAndRestsFiveStartsAfterARating) {
    Open();
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        Start("title");
        shown.push_back(SignShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true}));

    // Closing the gate keeps the sign and the counter.
    Rate* rate = Scene::Get().FindObjectOfType<Rate>();
    Ref<Entity> sign(rate->entity());
    Tap(*rate->OK);
    EXPECT_EQ(Heard("button_press"), 1);
    CloseGate();
    EXPECT_TRUE(sign);
    EXPECT_EQ(Settings::GetInt("RateInterval"), 4);
    EXPECT_TRUE(Opened().empty());

    h->Seconds(0.6);  // past the OK button's shake
    Tap(*rate->OK);
    PassGate();
    EXPECT_FALSE(sign);
    EXPECT_EQ(Settings::GetInt("RateInterval"), -3);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_NE(Opened()[0].find(App::MgrConfig()._RateUrlGoogleFree), std::string::npos);

    shown.clear();
    for (int i = 0; i < 6; ++i) {
        Start("title");
        shown.push_back(SignShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(RatePrompts, SignSpeaksTheDeviceLanguageAndFidgetsNowAndThen) {
    for (const char* lang : {"zh-CN", "en"}) {
        h.reset();
        Open(lang);
        Settings::SetInt("RateInterval", 2);
        Start("title");
        Rate* rate = Scene::Get().FindObjectOfType<Rate>();
        ASSERT_TRUE(rate && SignShown()) << lang;
        const bool chinese = std::string(lang) == "zh-CN";
        EXPECT_EQ(rate->_Chinese->activeSelf(), chinese);
        EXPECT_EQ(rate->_English->activeSelf(), !chinese);
        ASSERT_TRUE(rate->m_SkeletonAni);
        EXPECT_EQ(rate->m_SkeletonAni->CurrentName(), "chuxian");
        h->Seconds(2.0);
        EXPECT_EQ(rate->m_SkeletonAni->CurrentName(), "xipaizi");
    }
    // Over a minute of waiting, every fidget turns up and the sign always returns to holding up.
    std::set<std::string> seen;
    for (auto& line : h->TraceEvents("animation"))
        for (const char* name : {"xipaizizayan", "yaotouhuangnao\"", "yaotouhuangnaozayan"})
            if (line.find(name) != std::string::npos) seen.insert(name);
    h->Seconds(60);
    for (auto& line : h->TraceEvents("animation"))
        for (const char* name : {"xipaizizayan", "yaotouhuangnao\"", "yaotouhuangnaozayan"})
            if (line.find(name) != std::string::npos) seen.insert(name);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RatePrompts, DialogShowsFromTheFourthStartWaitsASecondAndRestsTenStartsAfterEitherAnswer) {
    Open();
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        Start("select_exp");
        shown.push_back(DialogShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true}));
    CenterRate* dialog = Scene::Get().FindObjectOfType<CenterRate>();
    Ref<Entity> dialogEntity(dialog->entity());
    h->Seconds(0.5);  // the panel has bounced in; the buttons do not answer yet
    Tap(*dialog->_Late);
    EXPECT_TRUE(dialogEntity);
    h->Seconds(0.6);
    Tap(*dialog->_Late);
    EXPECT_FALSE(dialogEntity);
    EXPECT_EQ(Settings::GetInt("CenterRateInterval"), -7);

    shown.clear();
    for (int i = 0; i < 11; ++i) {
        Start("select_exp");
        shown.push_back(DialogShown());
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 1);
    EXPECT_TRUE(shown.back()) << "the eleventh start shows it again";

    // OK goes through the gate; a closed gate keeps the dialog.
    dialog = Scene::Get().FindObjectOfType<CenterRate>();
    dialogEntity = dialog->entity();
    h->Seconds(1.2);
    Tap(*dialog->_OK);
    CloseGate();
    EXPECT_TRUE(dialogEntity);
    EXPECT_TRUE(Opened().empty());
    Tap(*dialog->_OK);
    PassGate();
    EXPECT_FALSE(dialogEntity);
    EXPECT_EQ(Settings::GetInt("CenterRateInterval"), -7);
    ASSERT_EQ(Opened().size(), 1u);
}

TEST_F(RatePrompts, DialogBadgeTextAndAddressFollowTheStoreAndLanguage) {
    struct Case {
        ExportType type;
        const char* lang;
        int badge;            // -1: as designed (all three placed)
        const char* texts;    // which text list shows
        std::string App::*url;  // null: OK does nothing
    };
    const Case cases[] = {
        {ExportType::GooglePaid, "en", 0, "en", &App::_RateUrlGooglePaid},
        {ExportType::AmazonPaid, "zh-TW", 1, "tr", &App::_RateUrlAmazonFree},
        {ExportType::HuaWeiPaid, "zh-CN", 2, "cn", &App::_RateUrlHuaWeiFree},
        {ExportType::ApplePay, "fr", -1, "en", nullptr},
    };
    for (const Case& c : cases) {
        h.reset();
        Open(c.lang);
        App::MgrConfig()._ExportType = c.type;
        Settings::SetInt("CenterRateInterval", 3);
        Start("select_exp");
        CenterRate* d = Scene::Get().FindObjectOfType<CenterRate>();
        ASSERT_TRUE(d && DialogShown());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d->_Platforms[size_t(i)]->activeSelf(), c.badge < 0 || c.badge == i) << c.lang << " badge " << i;
        EXPECT_EQ(d->_English[0]->activeSelf(), std::string(c.texts) == "en") << c.lang;
        EXPECT_EQ(d->_ChineseTr[0]->activeSelf(), std::string(c.texts) == "tr") << c.lang;
        EXPECT_EQ(d->_Chinese[0]->activeSelf(), std::string(c.texts) == "cn") << c.lang;
        h->Seconds(1.1);
        Tap(*d->_OK);
        h->Frame();
        NumLockView* gate = Scene::Get().FindObjectOfType<NumLockView>();
        if (!c.url) {
            EXPECT_EQ(gate, nullptr) << "Apple builds: OK does nothing";
            continue;
        }
        ASSERT_NE(gate, nullptr);
        Tap(*gate->_Anses[size_t(gate->m_TrueAnsID)]);
        h->Seconds(0.7);
        ASSERT_EQ(Opened().size(), 1u);
        EXPECT_NE(Opened()[0].find(App::MgrConfig().*c.url), std::string::npos) << c.lang;
    }
}

// A store written by hand or damaged can hold any integer: the counters are taken back into
// their range, so the top of it neither overflows nor hides the prompt, and the bottom rests
// as long as after an answer.
TEST_F(RatePrompts, StoredCountersOutOfRangeAreClamped) {
    struct Case {
        const char* key;
        const char* scene;
        int stored;
        std::vector<bool> shown;  // over the next starts
    };
    const Case cases[] = {
        {"RateInterval", "title", INT32_MAX, {true, true}},
        {"RateInterval", "title", INT32_MIN, {false, false, false, false, false, true}},
        {"CenterRateInterval", "select_exp", INT32_MAX, {true, true}},
        {"CenterRateInterval", "select_exp", INT32_MIN, std::vector<bool>(10, false)},
    };
    for (const Case& c : cases) {
        h.reset();
        Open();
        Settings::SetInt(c.key, c.stored);
        std::vector<bool> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            Start(c.scene);
            shown.push_back(std::string(c.scene) == "title" ? SignShown() : DialogShown());
            ASSERT_GE(Settings::GetInt(c.key), -7) << c.key << " " << c.stored;
            ASSERT_LE(Settings::GetInt(c.key), Rate::kMostStarts + 1) << c.key << " " << c.stored;
        }
        EXPECT_EQ(shown, c.shown) << c.key << " " << c.stored;
    }
}

}  // namespace
}  // namespace sr::test
