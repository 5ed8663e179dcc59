/*
 * Runs a dinosaur's life on the selection screen, from its delayed entrance to the load of its
 * scene. Start delays ShowDino, which finds the skeletons and the collider, hooks up the tap and
 * hands DinoIdle to a random timer. DinoIdle and OnClickDino work on what ShowDino found, so they
 * do little before it has run. A tap gives its feedback, shuts off input and, one second later,
 * EnterExpedition fetches the bus and then changes scene.
 */
#include "game/menus/ExpButton.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(ExpButton);

void ExpButton::Reflect(Fields& f) {
    f("_Button", _Button);
    f("_Dino", _Dino);
    f("_ID", _ID);
    f("_ExpName", _ExpName);
    f("_DinoAudioName", _DinoAudioName);
    f.state("_Collider", _Collider);
    f.state("m_DinoSkeAni", m_DinoSkeAni);
    f.state("m_CircleSkeAni", m_CircleSkeAni);
    f.method("ShowDino", &ExpButton::ShowDino);
    f.method("OnClickDino", &ExpButton::OnClickDino);
}

void ExpButton::Start() {
    // The delayed callback tests this Ref before using it, because the component may be gone when
    // the delay ends.
    Ref<ExpButton> self(*this);
    App::MgrTool().YieldMethod(entity(), float(_ID) * 0.1f, [self] {
        if (self) self->ShowDino();
    });
}

void ExpButton::ShowDino() {
    if (!_Dino) return;
    _Dino->SetActive(true);
    m_CircleSkeAni = GetComponent<SkeletonAnimation>();
    m_DinoSkeAni = _Dino->GetComponent<SkeletonAnimation>();
    _Collider = _Dino->GetComponent<Collider2D>();
    if (m_DinoSkeAni) {
        m_DinoSkeAni->SetAnimation(0, "chuxian", false);
        // Queued behind the one-shot on the same track 0, so the skeleton goes back to its waiting
        // loop by itself.
        m_DinoSkeAni->AddAnimation(0, "dengdai", true, 0);
    }
    Ref<ExpButton> self(*this);
    UIEventListener::Get(*_Dino)->onClick.Add(*this, [self](Entity&) {
        if (self) self->OnClickDino();
    });
    App::MgrTool().RandomMethod(&entity(), std::function<void()>([self] {
                                    if (self) self->DinoIdle();
                                }),
                                5.f, 10.f);
}

void ExpButton::DinoIdle() {
    if (!m_DinoSkeAni) return;
    // An even choice between two idles: a draw of 0.7 takes the first, while 0.5 or less takes the
    // second.
    m_DinoSkeAni->SetAnimation(0, Random::Range(0.f, 1.f) > 0.5f ? "changshijiandengdai1" : "changshijiandengdai2", false);
    m_DinoSkeAni->AddAnimation(0, "dengdai", true, 0);
}

void ExpButton::OnClickDino() {
    if (m_DinoSkeAni) {
        m_DinoSkeAni->SetAnimation(0, "dianjixiaoguo", false);
        m_DinoSkeAni->AddAnimation(0, "dengdai", true, 0);
    }
    App::MgrAudio().Play(_DinoAudioName, false, 1, 1);
    if (_Button) App::MgrTool().TweenShake(*_Button, 0);
    if (m_CircleSkeAni) m_CircleSkeAni->SetAnimation(0, "animation3", false);
    App::MgrAudio().Play("stage_select", false, 1, 1);
    // One expedition only: every button's dinosaur stops taking taps.
    for (ExpButton* b : Scene::Get().FindObjectsOfType<ExpButton>(true))
        if (b->_Collider) b->_Collider->enabled(false);
    Ref<ExpButton> self(*this);
    App::MgrTool().YieldMethod(entity(), 1.f, [self] {
        if (self) self->EnterExpedition();
    });
    // With the handlers cleared as well, another tap on this dinosaur cannot queue a second
    // EnterExpedition.
    if (_Dino)
        if (auto* listener = _Dino->GetComponent<UIEventListener>()) listener->onClick.Clear();
}

void ExpButton::EnterExpedition() {
    // Copied to a local so that the load callback holds its own string and does not need this
    // component to be alive.
    std::string expName = _ExpName;
    App::MgrPrefab().PreLoad("bus-" + std::to_string(App::MgrData()._Bus._ID),
                             [expName](std::shared_ptr<const Document> bus) {
                                 // The template is stored before Load is called, so the scene
                                 // change is requested only once `_BusPre` has been set.
                                 App::MgrData()._BusPre = std::move(bus);
                                 App::MgrLevel().Load(expName, 0.5f, LoadType::LoadingCacheStreamFadeInAsync);
                             },
                             PrefabFrom::Auto);
}

}  // namespace sr
