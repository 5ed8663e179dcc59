/*
 * Runs the title scene on a few timers. Start picks the sign by language, sets the first colours,
 * starts the endless IE_Phase and, after 3 s, lets ActivatePlay hook up the play button. IE_Phase
 * steps `m_Index1` and `m_Index2` together every 6 s and takes scenery, colours and weather from
 * them, while FixedUpdate turns the map independently. OnPlay ends it by loading the bus
 * selection.
 */
#include "game/menus/MS_Title.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tint.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(MS_Title);

void MS_Title::Reflect(Fields& f) {
    f("_Map", _Map);
    f("_Ts", _Ts);
    f("_Sky", _Sky);
    f("_Land", _Land);
    f("_ChineseTitle", _ChineseTitle);
    f("_EnglishTitle", _EnglishTitle);
    f("_TitleRig", _TitleRig);
    f("_SkyColors", _SkyColors);
    f("_LandColors", _LandColors);
    f("_Snow", _Snow);
    f("_Rain", _Rain);
    f("_Car", _Car);
    f("_Play", _Play);
    f.state("m_Index1", m_Index1);
    f.state("m_Index2", m_Index2);
    f.method("ReleaseTitle", &MS_Title::ReleaseTitle);
    f.method("ActivatePlay", &MS_Title::ActivatePlay);
    f.method("OnPlay", &MS_Title::OnPlay);
}

void MS_Title::Start() {
    bool chinese = DeviceLanguage::PrefersChinese();
    if (_ChineseTitle) _ChineseTitle->SetActive(chinese);
    if (_EnglishTitle) _EnglishTitle->SetActive(!chinese);
    Ref<MS_Title> self(*this);
    // Just the English sign is let go; the Chinese one stays as the scene placed it.
    if (!chinese)
        App::MgrTool().YieldMethod(entity(), 1.1f, [self] {
            if (self) self->ReleaseTitle();
        });

    // Both tints are set to white first, so the quick tween to phase 0 starts from a known colour.
    if (_Sky) WriteTint(*_Sky, Color::White());
    if (_Land) WriteTint(*_Land, Color::White());
    TweenColors(0, 0.1f);

    StartRoutine(IE_Phase());
    App::MgrAudio().PlayMusic("sunny-road-trip_loop8_9", 1);
    App::MgrTool().YieldMethod(entity(), 3.f, [self] {
        if (self) self->ActivatePlay();
    });
}

void MS_Title::FixedUpdate() {
    // At 30 degrees a second a full turn takes 12 s, and each 6 s phase covers half a turn.
    if (_Map) _Map->transform().Rotate({0, 0, 30.f * Time::fixedDeltaTime()});
}

void MS_Title::ReleaseTitle() {
    if (!_TitleRig) return;
    // A kinematic body ignores forces, so both this and the constraints must go before physics can
    // move the sign.
    _TitleRig->isKinematic(false);
    _TitleRig->constraints(RigidbodyConstraints2D::None);
}

void MS_Title::ActivatePlay() {
    if (!_Play) return;
    Ref<MS_Title> self(*this);
    UIEventListener::Get(*_Play)->onClick.Add(*this, [self](Entity&) {
        if (self) self->OnPlay();
    });
}

void MS_Title::OnPlay() {
    if (!_Play) return;
    App::MgrAudio().Play("index_truck_press", false, 1, 1);
    // Scale tweens still on the button are removed at once, so they do not go on resizing it
    // during the shake.
    for (TweenScale* t : _Play->GetComponents<TweenScale>()) DestroyImmediate(t);
    App::MgrTool().TweenShake(*_Play, 0);
    App::MgrLevel().Load("selectbus", 0.5f, LoadType::LoadingCacheStreamFadeAsync);
    if (auto* l = _Play->GetComponent<UIEventListener>()) l->onClick.Clear();
}

void MS_Title::TweenColors(int phase, float time) {
    // A phase without a colour in the list leaves that tint as it is.
    if (_Sky && phase < int(_SkyColors.size())) Tween::ColorTo(*_Sky, _SkyColors[size_t(phase)], time);
    if (_Land && phase < int(_LandColors.size())) Tween::ColorTo(*_Land, _LandColors[size_t(phase)], time);
}

// `m_Index2` starts two ahead of `m_Index1` and both wrap at 8, so a cycle lasts 48 s. The first
// step, at 6 s, hides piece 0, shows piece 2 and fades to colour 1. Rain starts at 18 s, snow
// replaces it at 30 s, and at 42 s the snow stops and colour 0 returns.
Routine MS_Title::IE_Phase() {
    for (;;) {
        co_await WaitForSeconds(6.f);
        if (m_Index2 % 2 == 0) TweenColors(m_Index2 / 2, 6.f);
        if (m_Index2 == 4 && _Rain) _Rain->emissionRate = 80;
        if (m_Index2 == 6) {
            if (_Snow) _Snow->emissionRate = 30;
            if (_Rain) _Rain->emissionRate = 0;
        }
        if (m_Index2 == 0 && _Snow) _Snow->emissionRate = 0;
        int n = int(_Ts.size());
        if (m_Index1 < n && _Ts[size_t(m_Index1)]) _Ts[size_t(m_Index1)]->SetActive(false);
        if (m_Index2 < n && _Ts[size_t(m_Index2)]) _Ts[size_t(m_Index2)]->SetActive(true);
        m_Index1 = (m_Index1 + 1) % 8;
        m_Index2 = (m_Index2 + 1) % 8;
    }
}

}  // namespace sr
