/*
 * Builds a random sum with three answers on buttons and runs a stored action once the right one is
 * pressed and released. Start draws the numbers through InitData, then hooks the press listeners,
 * and the press handlers settle the outcome. m_Answered lets the first decisive press win, while
 * m_Closed also cancels an action still waiting after a right answer. Delayed steps go through
 * YieldMethod, which starts a coroutine. Init has to store the action before the right answer is
 * released, or the view goes away without running one.
 */
#include "game/promo/NumLockView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(NumLockView);

void NumLockView::Reflect(Fields& f) {
    f("_Close", _Close);
    f("_AddNum1", _AddNum1);
    f("_AddNum2", _AddNum2);
    f("_QuePos", _QuePos);
    f("_HiEn", _HiEn);
    f("_HiCn", _HiCn);
    f("_Anses", _Anses);
    f("_AnsNums", _AnsNums);
    f.state("m_TrueAnsID", m_TrueAnsID);
    f.state("m_A", m_A);
    f.state("m_B", m_B);
    f.state("m_Answers", m_Answers);
    f.state("m_Answered", m_Answered);
    f.state("m_Closed", m_Closed);
}

void NumLockView::Init(std::function<void()> _passedHandle) { m_PassedHandle = std::move(_passedHandle); }

void NumLockView::Awake() { m_Anim = GetComponent<Animator>(); }

void NumLockView::Start() {
    InitData();
    const bool chinese = DeviceLanguage::PrefersChinese();
    if (_HiCn) _HiCn->SetActive(chinese);
    if (_HiEn) _HiEn->SetActive(!chinese);
    if (_Close)
        UIEventListener::Get(*_Close)->onPress.Add(*this, [this](Entity&, bool isDown) { OnClosePress(isDown); });
    for (const Ref<Entity>& ans : _Anses)
        if (ans)
            UIEventListener::Get(*ans)->onPress.Add(*this, [this](Entity& go, bool isDown) { OnAnsPress(go, isDown); });
    if (_Anses.size() != 3 || _AnsNums.size() != 3)
        Log::Error("NumLockView: the gate needs three answer buttons and three answer labels");
}

void NumLockView::InitData() {
    // a + b lies in 11..30; the wrong answers are within 5 of it and differ from it and
    // from each other.
    m_A = Random::Range(10, 21);
    // The upper bound of Range is exclusive: m_A is 10..20 and m_B is 1..10.
    m_B = Random::Range(1, 11);
    int c = 0;
    while (c == 0) c = Random::Range(-5, 6);
    // Drawn again until it is neither 0 nor c. With a sum of 25, c = -2 and d = 4 the buttons show
    // 25, 23 and 29.
    int d = 0;
    while (d == 0 || d == c) d = Random::Range(-5, 6);
    const int sum = m_A + m_B;
    m_TrueAnsID = Random::Range(0, 3);
    const int wrong1 = MgrTool::RandomExcept(0, 3, m_TrueAnsID);
    // The three indices add up to 3, so the last one is what remains: right answer 2 and first
    // wrong 0 leave 1.
    const int wrong2 = 3 - m_TrueAnsID - wrong1;
    m_Answers.assign(3, 0);
    m_Answers[size_t(m_TrueAnsID)] = sum;
    m_Answers[size_t(wrong1)] = sum + c;
    m_Answers[size_t(wrong2)] = sum + d;
    if (_AddNum1) _AddNum1->text(std::to_string(m_A));
    if (_AddNum2) _AddNum2->text(std::to_string(m_B));
    for (size_t i = 0; i < _AnsNums.size() && i < 3; ++i)
        if (_AnsNums[i]) _AnsNums[i]->text(std::to_string(m_Answers[i]));
}

int NumLockView::AnswerIndex(const Entity& go) const {
    for (size_t i = 0; i < _Anses.size(); ++i)
        if (_Anses[i].get() == &go) return int(i);
    // -1 never equals m_TrueAnsID, which is 0..2, so an unlisted entity counts as a wrong answer.
    return -1;
}

void NumLockView::OnAnsPress(Entity& go, bool isDown) {
    if (m_Answered) return;
    const bool right = AnswerIndex(go) == m_TrueAnsID;
    if (isDown) {
        TweenPress(go, 0.2f, 1.2f);
        // The right answer is accepted on release, further down; its press just pops the button.
        if (right) return;
        // A wrong press ends this gate, wherever the finger goes next: a new sum next time.
        m_Answered = true;
        if (m_Anim) m_Anim->Play("Shake");
        Ref<Entity> self(entity());
        YieldMethod([self] { if (self) Destroy(self.get()); }, 0.6f);
        return;
    }
    if (!right) return;
    m_Answered = true;
    if (_QuePos) TweenPosition::Begin(go, 0.3f, _QuePos->transform().localPosition());
    // The grown-up may still change their mind: a close before it runs cancels the link.
    if (m_PassedHandle) YieldMethod([this] { if (!m_Closed) m_PassedHandle(); }, 0.5f);
    // The order of the delays matters: the flight takes 0.3 s, the action runs at 0.5 s and the
    // view goes at 0.6 s.
    Ref<Entity> self(entity());
    YieldMethod([self] { if (self) Destroy(self.get()); }, 0.6f);
}

void NumLockView::OnClosePress(bool isDown) {
    if (!isDown || m_Closed) return;
    m_Answered = m_Closed = true;
    Destroy(&entity());
}

void NumLockView::TweenPress(Entity& go, float duration, float to) {
    const Vec3 start = go.transform().localScale();
    // The way back starts after 0.1 s, half way through the 0.2 s growth that OnAnsPress asks for.
    TweenScale::Begin(go, duration, start * to);
    Ref<Entity> ref(go);
    YieldMethod([ref, duration, start] { if (ref) TweenScale::Begin(*ref, duration, start); }, 0.1f);
}

void NumLockView::YieldMethod(std::function<void()> method, float yieldTime) {
    StartRoutine(IE_YieldMethod(std::move(method), yieldTime));
}

// The parameters are taken by value so that the coroutine keeps its own copies across the wait;
// references would dangle once the caller returned.
Routine NumLockView::IE_YieldMethod(std::function<void()> method, float yieldTime) {
    co_await WaitForSeconds(yieldTime);
    if (method) method();
}

}  // namespace sr
