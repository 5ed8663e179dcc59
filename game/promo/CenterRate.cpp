/*
 * Decides at each start whether to ask for a rating, using a counter kept in Settings. Start hides
 * the dialog, picks the store badge, shows the dialog when the counter has passed _Num, and then
 * counts this start. The buttons get their listeners through a delayed call. Both answers end in
 * Answered, which winds the counter back and destroys the entity.
 */
#include "game/promo/CenterRate.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/promo/StoreLink.h"

namespace sr {

SR_COMPONENT(CenterRate);

void CenterRate::Reflect(Fields& f) {
    f("_All", _All);
    f("_OK", _OK);
    f("_Late", _Late);
    f("_Platforms", _Platforms);
    f("_Chinese", _Chinese);
    f("_ChineseTr", _ChineseTr);
    f("_English", _English);
    f("_Num", _Num);
    f("_First", _First);
    f.state("m_Listening", m_Listening);
}

// A damaged or edited store can hold any integer: below the rest value or near the top of the
// range the counter would take years to come round, or overflow on the next start.
int32_t CenterRate::_RateInterval() { return std::clamp(Settings::GetInt("CenterRateInterval", 0), -7, kMostStarts); }
// Stores the value as given; the limits are applied on reading.
void CenterRate::_RateInterval(int32_t value) { Settings::SetInt("CenterRateInterval", value); }

namespace {
void ShowAll(const std::vector<Ref<Entity>>& list, bool on) {
    for (const Ref<Entity>& e : list)
        if (e) e->SetActive(on);
}
}  // namespace

void CenterRate::Start() {
    if (_All) _All->SetActive(false);
    // -1 means no badge: Apple builds leave the _Platforms entries as the scene set them.
    int badge = -1;
    switch (App::MgrConfig()._ExportType) {
        case ExportType::GoogleFree:
        case ExportType::GooglePaid: badge = 0; break;
        case ExportType::AmazonFree:
        case ExportType::AmazonPaid: badge = 1; break;
        case ExportType::HuaWeiFree:
        case ExportType::HuaWeiPaid: badge = 2; break;
        case ExportType::ApplePay: break;
    }
    if (badge >= 0)
        for (size_t i = 0; i < _Platforms.size(); ++i)
            if (_Platforms[i]) _Platforms[i]->SetActive(int(i) == badge);

    // Compared before this start is counted. With _Num 2 the first three starts read 0, 1 and 2
    // and stay quiet; the fourth reads 3 and shows. After an answer, -7 to 2 are the ten quiet
    // starts.
    if (_RateInterval() > _Num) {
        if (_All) _All->SetActive(true);
        const SystemLanguage lang = DeviceLanguage::Language();
        // Plain Chinese counts as simplified, and every other language falls to English, so just
        // one of the three text sets is on.
        const bool simplified = lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseSimplified;
        const bool traditional = lang == SystemLanguage::ChineseTraditional;
        ShowAll(_Chinese, simplified);
        ShowAll(_ChineseTr, traditional);
        ShowAll(_English, !simplified && !traditional);
        // A child's tap that was meant for the screen below must not answer the dialog.
        Ref<CenterRate> self(*this);
        // Captures a Ref and tests it, since the component may be gone when the delay ends.
        App::MgrTool().YieldMethod(entity(), 1.f, [self] { if (self) self->AddListeners(); });
    }
    // Counts shown and quiet starts alike, so an unanswered dialog comes back at the next start.
    // At the cap this writes 1000001, which reads back as 1000000.
    _RateInterval(_RateInterval() + 1);
}

void CenterRate::AddListeners() {
    m_Listening = true;
    if (_OK) UIEventListener::Get(*_OK)->onClick.Add(*this, [this](Entity&) { OnOK(); });
    if (_Late) UIEventListener::Get(*_Late)->onClick.Add(*this, [this](Entity&) { OnLate(); });
}

void CenterRate::OnOK() {
    if (!m_Listening) return;
    const std::string url = StoreLink::CenterRateUrl(App::MgrConfig()._ExportType);
    if (url.empty()) return;  // Apple builds: the dialog's OK does nothing
    App::MgrAudio().MultPlay("button_press", 1, 1);
    Ref<CenterRate> self(*this);
    // Only this callback leads from OK to Answered; until it runs the dialog stays and the counter
    // is not wound back. The Ref is tested because Later may have destroyed the dialog meanwhile.
    StoreLink::OpenBehindGate(url, [self] { if (self) self->Answered(); });
}

void CenterRate::OnLate() {
    if (!m_Listening) return;
    App::MgrAudio().MultPlay("button_press", 1, 1);
    Answered();
}

void CenterRate::Answered() {
    _RateInterval(-7);
    // Makes OnOK and OnLate ignore any further tap that arrives before the entity is gone.
    m_Listening = false;
    Destroy(&entity());
}

}  // namespace sr
