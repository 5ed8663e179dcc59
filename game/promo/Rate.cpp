/*
 * Counts starts in a stored setting and, once the count reaches 3, shows the board in the device's
 * language and animates the character. Start does the counting and hooks up the button and the
 * random fidgets. OnOK hands the rating link to StoreLink, and the count is reset after the link
 * has been opened, so closing the gate leaves the sign due again on the next start.
 */
#include "game/promo/Rate.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/menus/Detection.h"
#include "game/promo/StoreLink.h"

namespace sr {

SR_COMPONENT(Rate);

void Rate::Reflect(Fields& f) {
    f("OK", OK);
    f("_Chinese", _Chinese);
    f("_English", _English);
    f.state("m_SkeletonAni", m_SkeletonAni);
}

// A damaged or edited store can hold any integer: below the rest value or near the top of the
// range the counter would take years to come round, or overflow on the next start.
int32_t Rate::_RateInterval() { return std::clamp(Settings::GetInt("RateInterval", 0), -3, kMostStarts); }
void Rate::_RateInterval(int32_t value) { Settings::SetInt("RateInterval", value); }

void Rate::Start() {
    if (OK) Detection::DetectionDeviceModel(*OK, Detection::DeviceType::Rate);
    // Counted before the test below. From 0 the third start reaches 3; from the rest value -3 the
    // next five starts give -2 to 2 and the sixth shows the sign.
    _RateInterval(_RateInterval() + 1);
    if (_Chinese) _Chinese->SetActive(false);
    if (_English) _English->SetActive(false);
    if (_RateInterval() < 3) return;

    if (OK) OK->SetActive(true);
    Entity* shown = DeviceLanguage::PrefersChinese() ? _Chinese.get() : _English.get();
    if (shown) {
        shown->SetActive(true);
        m_SkeletonAni = shown->GetComponentInChildren<SkeletonAnimation>();
    }
    if (SkeletonAnimation* ani = m_SkeletonAni.get()) {
        ani->SetAnimation(0, "chuxian", false);
        ani->AddAnimation(0, "xipaizi", true, 0);
    }
    Ref<Rate> self(*this);
    App::MgrTool().RandomMethod(&entity(), [self] { if (self) self->PlayRandomAnimation(); }, 2.f, 5.f);
    if (OK) UIEventListener::Get(*OK)->onClick.Add(*this, [this](Entity&) { OnOK(); });
}

void Rate::PlayRandomAnimation() {
    SkeletonAnimation* ani = m_SkeletonAni.get();
    if (!ani) return;
    static constexpr const char* kFidgets[] = {"xipaizizayan", "yaotouhuangnao", "yaotouhuangnaozayan"};
    // The exclusive bound 3 has to match the length of kFidgets.
    ani->SetAnimation(0, kFidgets[Random::Range(0, 3)], false);
    ani->AddAnimation(0, "xipaizi", true, 0);
}

void Rate::OnOK() {
    App::MgrAudio().MultPlay("button_press", 1, 1);
    if (OK) App::MgrTool().TweenShake(*OK, 0);
    // The action runs later, after the gate, when the sign may be gone; the reference is tested
    // before use.
    Ref<Entity> sign(entity());
    StoreLink::OpenBehindGate(StoreLink::RateUrl(App::MgrConfig()._ExportType), [sign] {
        _RateInterval(-3);
        if (sign) Destroy(sign.get());
    });
}

}  // namespace sr
