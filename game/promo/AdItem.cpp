/*
 * Fills one entry of the promotion panel: reserves its height, downloads its picture, and opens
 * the store when it is tapped. The routine begun by Init asks again after each failure, with
 * growing pauses, until a picture arrives. Only then does the entry get its click handler, so an
 * entry without a picture cannot be tapped.
 */
#include "game/promo/AdItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/promo/AdFeed.h"
#include "game/promo/AdView.h"
#include "game/promo/StoreLink.h"

namespace sr {

SR_COMPONENT(AdItem);

void AdItem::Reflect(Fields& f) {
    f("_Empty", _Empty);
    f("_Loading", _Loading);
    f.state("m_HasMessage", m_HasMessage);
    f.state("m_Attempts", m_Attempts);
    f.state("m_RetryDelay", m_RetryDelay);
}

void AdItem::Awake() { m_Tex = GetComponent<UITexture>(); }

void AdItem::Init(const AdItemMessage& message) { StartRoutine(IE_Init(message)); }

// The message is taken by value because the routine outlives the call; a reference could dangle
// after the first wait.
Routine AdItem::IE_Init(AdItemMessage message) {
    m_Message = message;
    m_HasMessage = true;
    const bool chinese = AdView::Chinese();
    const int32_t height = message.BigAdTexHeight(chinese);
    // Keeps the space of the coming picture free, so the entry has its height while loading.
    if (_Empty) _Empty->height = height;
    const std::string name = message.BigAdTexName(chinese);
    if (name.empty()) {
        Log::Warning("AdItem: app " + std::to_string(message.AppID) + " has no panel picture");
        co_return;
    }
    for (;;) {
        ++m_Attempts;
        auto request = AdFeed::GetPicture(AdView::AdUrlRoot, name, ".jpg");
        co_await std::shared_ptr<AsyncOperation>(request);
        std::string error;
        if (auto tex = AdFeed::Picture(*request, error)) {
            if (UITexture* t = m_Tex.get()) {
                t->mainTexture(tex);
                // The widget takes the picture's own pixel size, so the placeholder that held the
                // height can go.
                t->width = tex->width();
                t->height = tex->height();
                t->collider = true;
            }
            if (_Empty) Destroy(&_Empty->entity());
            if (_Loading) Destroy(_Loading.get());
            // OnClick refuses taps while this is set, so it is cleared as soon as the picture
            // shows.
            _Loading = nullptr;
            UIEventListener::Get(entity())->onClick.Add(*this, [this](Entity&) { OnClick(); });
            co_return;
        }
        // Asking again at once would hammer a server that is down; wait longer each time.
        m_RetryDelay = m_RetryDelay <= 0 ? kFirstRetry : std::min(m_RetryDelay * 2, kLongestRetry);
        // Only the first failure is logged; the loop has no limit on attempts and would fill the
        // log.
        if (m_Attempts == 1) Log::Warning("AdItem: " + error + "; asking again while the panel is open");
        // The pauses run kFirstRetry, twice that, four times that, and so on, and stay at
        // kLongestRetry once they reach it.
        co_await WaitForSeconds(m_RetryDelay);
    }
}

void AdItem::OnClick() {
    if (_Loading || !m_HasMessage) return;
    App::MgrAudio().MultPlay("button_press", 1, 1);
    // The address depends on the store this build is exported for, so the same message can lead to
    // different shops.
    StoreLink::OpenBehindGate(AddressOf(m_Message, StoreOf(App::MgrConfig()._ExportType)));
}

}  // namespace sr
