// The parental number gate: its sums, where the right answer sits, and how each answer ends it.
#include <map>
#include <set>

#include "PromoFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/UILabel.h"
#include "game/core/MgrPrefab.h"
#include "game/promo/NumLockView.h"
#include "game/promo/StoreLink.h"

namespace sr::test {
namespace {

// Follows the number gate from the drawing of its sum to its closing, with touches on its answer
// buttons and its close button. Make opens the scene if there is none, creates the gate with an
// action and runs the frame in which it starts. Most tests count the action's runs and hold a Ref
// to the view's entity, which turns false once the entity is destroyed. The last two come from the
// link side: they ask StoreLink for an address and read the opened addresses from the engine's
// trace.
class Gate : public PromoTest {
protected:
    NumLockView* Make(std::function<void()> action, const char* lang = "en") {
        // An engine that is already up is kept, and `lang` then has no effect.
        if (!h) Open(lang);
        Entity* e = App::MgrPrefab().CreateNumLockView(std::move(action));
        EXPECT_NE(e, nullptr);
        h->Frame();  // its start makes the sum
        return e ? e->GetComponent<NumLockView>() : nullptr;
    }
    Entity& Answer(NumLockView& v, int i) { return *v._Anses[size_t(i)]; }
    // The next place after the right one, going round: 2 gives 0.
    int Wrong(NumLockView& v) { return (v.m_TrueAnsID + 1) % 3; }
};

TEST_F(Gate, SumsAndAnswersStayInTheirRangesAndTheRightOneIsEquallyOftenAtEachPlace) {
    Open();
    Entity* e = App::MgrPrefab().CreateNumLockView({});
    ASSERT_NE(e, nullptr);
    NumLockView& v = *e->GetComponent<NumLockView>();
    std::map<int, int> where;
    std::set<int> sums;
    // With a chance of 1/3 the standard deviation is sqrt(6000 * 1/3 * 2/3), about 36.5, and five
    // of them make the 183 allowed below. Changing the number of draws means working that out
    // again.
    const int draws = 6000;
    for (int seed = 0; seed < draws; ++seed) {
        // One fixed seed for each draw makes the whole run repeatable, so a failure can be drawn
        // again from its seed.
        Random::Seed(uint64_t(seed));
        v.InitData();
        const int sum = v.m_A + v.m_B;
        ASSERT_GE(v.m_A, 10);
        ASSERT_LE(v.m_A, 20);
        ASSERT_GE(v.m_B, 1);
        ASSERT_LE(v.m_B, 10);
        ASSERT_EQ(v.m_Answers[size_t(v.m_TrueAnsID)], sum);
        // Three different values, one of them the sum, leave exactly one right button.
        std::set<int> distinct(v.m_Answers.begin(), v.m_Answers.end());
        ASSERT_EQ(distinct.size(), 3u) << "seed " << seed;
        for (int a : v.m_Answers) {
            ASSERT_GE(a, 6);
            ASSERT_LE(a, 35);
            ASSERT_LE(std::abs(a - sum), 5);
        }
        ++where[v.m_TrueAnsID];
        sums.insert(sum);
    }
    // Both extremes have to turn up among the draws: 10 + 1 and 20 + 10. Answers lie at most 5
    // away from the sum, hence the limits 6 and 35 above.
    EXPECT_EQ(*sums.begin(), 11);
    EXPECT_EQ(*sums.rbegin(), 30);
    ASSERT_EQ(where.size(), 3u);
    // Each place: 2000 expected; five standard deviations (~183) either way.
    for (auto [place, n] : where) EXPECT_NEAR(n, draws / 3, 183) << "place " << place;
    // What the labels show is what was drawn.
    EXPECT_EQ(v._AddNum1->text(), std::to_string(v.m_A));
    EXPECT_EQ(v._AnsNums[2]->text(), std::to_string(v.m_Answers[2]));
}

TEST_F(Gate, RightAnswerFliesToTheBlankRunsTheActionAtHalfASecondAndTheViewGoesAtSixTenths) {
    int ran = 0;
    NumLockView* v = Make([&] { ++ran; });
    ASSERT_NE(v, nullptr);
    // After the view has gone, `v` and `right` dangle; only this Ref may still be asked.
    Ref<Entity> view(v->entity());
    Entity& right = Answer(*v, v->m_TrueAnsID);
    Press(right);
    h->Seconds(0.12);
    EXPECT_GT(right.transform().localScale().x, 1.05f) << "the press swells the answer";
    Release(right);
    h->Seconds(0.35);
    EXPECT_NEAR(right.transform().localPosition().x, v->_QuePos->transform().localPosition().x, 1.f);
    // Still short of the half second after the release, so the answer has arrived but the action
    // has not run.
    EXPECT_EQ(ran, 0);
    h->Seconds(0.2);  // 0.55 s after the release
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(view);
    h->Seconds(0.1);
    EXPECT_FALSE(view);
    EXPECT_EQ(ran, 1);
}

TEST_F(Gate, WrongPressShakesAndClosesEvenIfTheFingerSlidesToTheRightAnswer) {
    int ran = 0;
    NumLockView* v = Make([&] { ++ran; });
    ASSERT_NE(v, nullptr);
    Ref<Entity> view(v->entity());
    // The wrong answer counts on the press itself: the shake plays before the finger lifts, so
    // sliding away cannot take it back.
    Press(Answer(*v, Wrong(*v)));
    EXPECT_TRUE(v->m_Anim && v->m_Anim->IsPlaying("Shake"));
    Slide(Answer(*v, v->m_TrueAnsID));
    Release(Answer(*v, v->m_TrueAnsID));
    Press(Answer(*v, v->m_TrueAnsID));  // a second try on the same sum is not taken
    Release(Answer(*v, v->m_TrueAnsID));
    h->Seconds(0.7);
    EXPECT_FALSE(view);
    EXPECT_EQ(ran, 0);
}

TEST_F(Gate, CloseEndsAtOnceWithoutTheActionAndAGateWithoutActionStillCloses) {
    int ran = 0;
    NumLockView* v = Make([&] { ++ran; });
    ASSERT_NE(v, nullptr);
    Ref<Entity> view(v->entity());
    // The point is worked out before the press, because the close button is gone by the time the
    // finger lifts.
    const Vec3 close = ScreenOf(*v->_Close);
    h->Down(0, close.x, close.y);
    h->Frame();
    EXPECT_FALSE(view) << "a press on close is enough";
    h->Up(0, close.x, close.y);
    h->Seconds(1.0);
    EXPECT_EQ(ran, 0);

    // An empty action: calling an empty std::function throws, so the gate has to check it before
    // the run.
    v = Make({});
    ASSERT_NE(v, nullptr);
    view = v->entity();
    Tap(Answer(*v, v->m_TrueAnsID));
    h->Seconds(0.7);
    EXPECT_FALSE(view);
    EXPECT_EQ(h->CountLog(LogLevel::Error), 0);
}

TEST_F(Gate, InstructionFollowsTheDeviceLanguage) {
    for (const char* lang : {"zh-CN", "zh", "zh-TW", "en", "fr"}) {
        // Without the reset, Make would keep the engine of the previous language.
        h.reset();
        NumLockView* v = Make({}, lang);
        ASSERT_NE(v, nullptr);
        // Only "zh" and "zh-CN" get the Chinese text; "zh-TW" gets the English one, like "fr".
        const bool chinese = std::string(lang) == "zh-CN" || std::string(lang) == "zh";
        EXPECT_EQ(v->_HiCn->activeSelf(), chinese) << lang;
        EXPECT_EQ(v->_HiEn->activeSelf(), !chinese) << lang;
    }
}

TEST_F(Gate, LinksOpenOnlyBehindTheGateAndOneGateAtATime) {
    Open();
    EXPECT_TRUE(StoreLink::OpenBehindGate("https://example.org/app"));
    // Refused before any frame has run, so the first gate counts from its creation, not from its
    // start.
    EXPECT_FALSE(StoreLink::OpenBehindGate("https://example.org/other")) << "a second tap opens no second gate";
    h->Frame();
    auto gates = Scene::Get().FindObjectsOfType<NumLockView>();
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_TRUE(Opened().empty());
    NumLockView& v = *gates[0];
    Tap(Answer(v, v.m_TrueAnsID));
    h->Seconds(0.7);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_NE(Opened()[0].find("https://example.org/app"), std::string::npos);
}

// The grown-up answers right, then thinks better of it and closes the gate before the link
// runs: nothing opens.
TEST_F(Gate, ACloseAfterTheRightAnswerCancelsTheLink) {
    Open();
    ASSERT_TRUE(StoreLink::OpenBehindGate("https://example.org/app"));
    h->Frame();
    auto gates = Scene::Get().FindObjectsOfType<NumLockView>();
    ASSERT_EQ(gates.size(), 1u);
    NumLockView& v = *gates[0];
    Ref<Entity> view(v.entity());
    Tap(Answer(v, v.m_TrueAnsID));
    // 0.2 s falls between the tap and the action's half second, while the view is still there to
    // be closed.
    h->Seconds(0.2);
    ASSERT_TRUE(view);
    Tap(*v._Close);
    EXPECT_FALSE(view) << "the close is at once";
    // Well past the moment the action would have run, so a link that was only delayed would show
    // up here.
    h->Seconds(1);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(StoreLink::OpenBehindGate("https://example.org/app")) << "the next tap opens a new gate";
}

}  // namespace
}  // namespace sr::test
