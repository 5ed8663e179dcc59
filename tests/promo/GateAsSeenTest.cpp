// The number gate as a grown-up meets it: what the labels say decides which button passes, and
// the sum is not the same from one start of the game to the next.
#include <string>
#include <tuple>
#include <vector>

#include "PromoFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/UILabel.h"
#include "game/core/MgrPrefab.h"
#include "game/promo/NumLockView.h"

namespace sr::test {
namespace {

class GateAsSeen : public PromoTest {
protected:
    NumLockView* Make(std::function<void()> action) {
        Entity* e = App::MgrPrefab().CreateNumLockView(std::move(action));
        EXPECT_NE(e, nullptr);
        h->Frame();
        return e ? e->GetComponent<NumLockView>() : nullptr;
    }
    static int Shown(const UILabel* label) { return label ? std::stoi(label->text()) : -1000; }
    // The text on the k-th answer button, read from the button itself.
    static int OnButton(NumLockView& v, int k) { return Shown(v._Anses[size_t(k)]->GetComponentInChildren<UILabel>()); }
};

TEST_F(GateAsSeen, OnlyTheButtonThatReadsAsTheShownSumLetsTheGrownUpThrough) {
    Open();
    for (uint64_t seed = 0; seed < 24; ++seed) {
        Random::Seed(seed);
        int ran = 0;
        NumLockView* v = Make([&] { ++ran; });
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->_Anses.size(), 3u);
        const int sum = Shown(v->_AddNum1.get()) + Shown(v->_AddNum2.get());
        std::vector<int> right, wrong;
        for (int k = 0; k < 3; ++k) (OnButton(*v, k) == sum ? right : wrong).push_back(k);
        ASSERT_EQ(right.size(), 1u) << "seed " << seed << ": one button shows " << sum;
        // Even seeds: the grown-up taps the button showing the sum; odd ones: a child taps another.
        const bool passes = seed % 2 == 0;
        Tap(*v->_Anses[size_t(passes ? right[0] : wrong[seed / 2 % 2])]);
        h->Seconds(0.7);
        EXPECT_EQ(ran, passes ? 1 : 0) << "seed " << seed;
        EXPECT_TRUE(Scene::Get().FindObjectsOfType<NumLockView>().empty()) << "seed " << seed;
    }
}

TEST_F(GateAsSeen, APassedGateTakesNoMoreTapsAndOpensItsLinkOnce) {
    Open();
    int ran = 0;
    NumLockView* v = Make([&] { ++ran; });
    ASSERT_NE(v, nullptr);
    Entity& right = *v->_Anses[size_t(v->m_TrueAnsID)];
    Entity& wrong = *v->_Anses[size_t((v->m_TrueAnsID + 1) % 3)];
    Tap(right);
    Tap(right);  // an eager second tap while the answer flies
    Tap(wrong);
    h->Seconds(0.7);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Scene::Get().FindObjectsOfType<NumLockView>().empty());
}

// A fresh process starts from the same built-in source state every time; the engine has to
// seed it unless a run asks for a fixed seed, or every start asks the same first sums with the
// right answer at the same place (and a child learns where to tap).
TEST_F(GateAsSeen, TwoUnseededStartsAskDifferentSums) {
    std::vector<std::tuple<int, int, int>> asked[2];
    for (auto& run : asked) {
        Random::Seed(0x5eed5eedULL);  // as a new process finds it
        m_seeded = false;
        Open();
        NumLockView* v = Make({});
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < 12; ++i) {
            v->InitData();
            run.emplace_back(v->m_A, v->m_B, v->m_TrueAnsID);
        }
    }
    EXPECT_NE(asked[0], asked[1]);
}

}  // namespace
}  // namespace sr::test
