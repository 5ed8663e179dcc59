#pragma once
// The parental number gate ("Lock/NumLockView"): a sum a young child is not expected to
// solve, two numbers and three answers. The right answer flies into the blank and runs the
// action the creator handed over; a wrong press shakes the view and closes it; the close
// button closes it at once. The view is destroyed in every case.
//
// Made by MgrPrefab::CreateNumLockView, which calls Init before the view's start. Game code
// that wants to leave the app goes through StoreLink::OpenBehindGate, not here.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/MgrPrefab.h"

namespace sr {

class Animator;
class UILabel;

class NumLockView : public Component, public NumLockGate {
public:
    // --- designer settings ---
    Ref<Entity> _Close;
    Ref<UILabel> _AddNum1, _AddNum2;
    Ref<Entity> _QuePos;  // the blank the right answer flies to (a sibling of the answers)
    Ref<Entity> _HiEn, _HiCn;
    std::vector<Ref<Entity>> _Anses;
    std::vector<Ref<UILabel>> _AnsNums;

    // --- run-time state ---
    std::function<void()> m_PassedHandle;
    int32_t m_TrueAnsID = 0;
    Ref<Animator> m_Anim;
    // The numbers shown: a, b and the three answers by button.
    int32_t m_A = 0, m_B = 0;
    std::vector<int32_t> m_Answers;
    // Answered (wrong press or right release): the view is on its way out and takes nothing more.
    bool m_Answered = false;
    // Closed: also after the right answer, while its action waits, which then never runs.
    bool m_Closed = false;

    void Init(std::function<void()> _passedHandle) override;
    void InitData();
    void OnAnsPress(Entity& go, bool isDown);
    void TweenPress(Entity& go, float duration, float to);
    void YieldMethod(std::function<void()> method, float yieldTime);
    static Routine IE_YieldMethod(std::function<void()> method, float yieldTime);

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnClosePress(bool isDown);
    int AnswerIndex(const Entity& go) const;
};

}  // namespace sr
