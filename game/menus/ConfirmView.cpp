/*
 * Shows the leave question and carries out the answer. Start() picks the text for the device
 * language, stops game time and connects the two buttons. OnClose() resumes the game, while
 * OnTrue() resumes it and loads the title scene; either one destroys the panel. m_Answered lets
 * the first answer win and tells OnDestroy() whether time still has to be restarted.
 */
#include "game/menus/ConfirmView.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrLevel.h"

namespace sr {

SR_COMPONENT(ConfirmView);

void ConfirmView::Reflect(Fields& f) {
    f("_Chinese", _Chinese);
    f("_English", _English);
    f("_Japanese", _Japanese);
    f("_Korean", _Korean);
    f("_ChineseTr", _ChineseTr);
    f("_Russian", _Russian);
    f("_Spanish", _Spanish);
    f("_French", _French);
    f("closeButton", closeButton);
    f("trueButton", trueButton);
    f.state("m_Answered", m_Answered);
    f.method("OnClose", &ConfirmView::OnClose);
    f.method("OnTrue", &ConfirmView::OnTrue);
}

void ConfirmView::Start() {
    bool chinese = DeviceLanguage::PrefersChinese();
    if (_Chinese) _Chinese->SetActive(chinese);
    // The English text is shown for every language other than Chinese, so exactly one of the two
    // is active.
    if (_English) _English->SetActive(!chinese);
    Time::timeScale(0);
    Ref<ConfirmView> self(*this);
    if (closeButton)
        UIEventListener::Get(*closeButton)->onClick.Add(*this, [self](Entity&) {
            if (self) self->OnClose();
        });
    if (trueButton)
        UIEventListener::Get(*trueButton)->onClick.Add(*this, [self](Entity&) {
            if (self) self->OnTrue();
        });
}

void ConfirmView::OnClose() {
    // The panel outlives the tap until the end of the frame; without this test, tapping both
    // buttons in that time would also load the title after the player chose to stay.
    if (m_Answered) return;
    m_Answered = true;
    App::MgrAudio().MultPlay("button_press", 1, 1);
    Time::timeScale(1);
    Destroy(&entity());
}

void ConfirmView::OnTrue() {
    if (m_Answered) return;
    m_Answered = true;
    App::MgrAudio().MultPlay("button_press", 1, 1);
    // The time scale is global and outlasts this panel, so it is restored before the title load is
    // requested.
    Time::timeScale(1);
    App::MgrLevel().Load("title", 0, LoadType::LoadingCacheStreamFadeAsync);
    Destroy(&entity());
}

// After an answer the time scale has already been restored, so it is left alone here in case
// something else has changed it since.
void ConfirmView::OnDestroy() {
    // A panel torn down with its scene must not leave the next scene frozen.
    if (!m_Answered) Time::timeScale(1);
}

}  // namespace sr
