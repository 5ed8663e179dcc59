/*
 * Runs a tapping hint from its appearance to its removal. Start gathers the sprites and launches
 * the timed routine, while Update waits for the first input and calls Dismiss, which stops the
 * routine, fades the sprites and schedules the removal.
 */
#include "game/common/FingerTipClick.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UISprite.h"

namespace sr {

SR_COMPONENT(FingerTipClick);

namespace {
template <class T>
void PlayForward(const Ref<Entity>& e) {
    if (!e) return;
    if (T* t = e->GetComponent<T>()) t->PlayForward();
}
}  // namespace

void FingerTipClick::Start() {
    sprites.clear();
    // Gathered once; sprites added to the hint later are not faded by Dismiss.
    for (UISprite* s : entity().GetComponentsInChildren<UISprite>(true)) sprites.emplace_back(s);
    if (fingerguiding) fingerguiding->transform().localScale({0, 0, 0});
    if (mask) TweenAlpha::Begin(*mask, 0.5f, 0.4f);
    StartRoutine(IE_Show());
}

Routine FingerTipClick::IE_Show() {
    // The waits add up: the hint starts growing 0.2 s in, its parts at 0.7 s.
    co_await WaitForSeconds{0.2f};
    PlayForward<TweenScale>(fingerguiding);
    co_await WaitForSeconds{0.5f};
    for (auto* e : {&finger, &fingerPoint, &circular1, &circular2}) PlayForward<TweenScale>(*e);
    for (auto* e : {&fingerPoint, &circular1, &circular2}) PlayForward<TweenAlpha>(*e);
}

void FingerTipClick::Update() {
    // m_Tip lets only the first input through, so later ones cannot restart the fade.
    if (!m_Tip && Input::anyKeyDown()) Dismiss();
}

void FingerTipClick::Dismiss() {
    m_Tip = true;
    // A tap before the finger has shown ends the show too: nothing grows in while fading.
    StopAllRoutines();
    for (const Ref<UISprite>& s : sprites)
        if (s) TweenAlpha::Begin(s->entity(), 0.3f, 0);
    // The delay matches the fade time above; change both together.
    Destroy(&entity(), 0.3f);
}

void FingerTipClick::Reflect(Fields& f) {
    f("fingerguiding", fingerguiding);
    f("finger", finger);
    f("fingerPoint", fingerPoint);
    f("circular1", circular1);
    f("circular2", circular2);
    f("mask", mask);
    f.state("sprites", sprites);
    f.state("m_Tip", m_Tip);
}

}  // namespace sr
