/*
 * Fetches the promotion configuration, chooses an app to feature and shows its picture on the
 * button. IE_Start runs the steps in order: reach the feed, read the configuration into the static
 * state of AdView, choose, start the picture download, then accept taps. That state outlives this
 * button, so a failed fetch can still use the last good configuration. A tap switches the handler
 * off, opens the panel and switches the handler on again after a short pause.
 */
#include "game/promo/AdButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/promo/AdFeed.h"
#include "game/promo/AdView.h"

namespace sr {

SR_COMPONENT(AdButton);

void AdButton::Reflect(Fields& f) {
    f("_Button", _Button);
    f("_Tween", _Tween);
    f("_Ad", _Ad);
    f.state("m_Featured", m_Featured);
    f.state("m_Listening", m_Listening);
}

void AdButton::Start() {
    // Held still until IE_LoadPicture has a picture to slide in.
    if (_Tween) _Tween->enabled(false);
    if (UITexture* widget = _Button ? _Button->GetComponent<UITexture>() : nullptr) {
        // Taken now because IE_LoadPicture overwrites the widget's width and height with the
        // picture's.
        m_LaidOutWidth = widget->width;
        m_LaidOutHeight = widget->height;
    }
    StartRoutine(IE_Start());
}

void AdButton::SwithAdress() { AdView::SwithAdress(); }

Routine AdButton::IE_Start() {
    SwithAdress();
    if (!AdFeed::Reachable(AdView::AdUrlRoot)) {
        Log::Info("AdButton: no network; the promotion button removes itself");
        // Nothing after this may touch the component, so the routine ends at once.
        Destroy(&entity());
        co_return;
    }
    co_await WaitForSeconds(0.1f);

    auto request = AdFeed::GetConfig(AdView::AdUrlRoot);
    co_await std::shared_ptr<AsyncOperation>(request);
    // Neither a failed request nor unusable text ends the routine: the choice below still runs, on
    // the earlier message if there is one.
    if (!request->succeeded()) {
        Log::Warning("AdButton: no promotion configuration: " + request->error() +
                     (AdView::HasMessage ? "; the last one stays" : ""));
    } else {
        AdConfigRead read = ReadAdConfig(request->text(), &Application::IsOpenableURL);
        if (!read.ok) {
            Log::Warning("AdButton: the promotion configuration is unusable: " + read.error +
                         (AdView::HasMessage ? "; the last one stays" : ""));
        } else {
            if (!read.problems.empty()) {
                std::string list;
                for (size_t i = 0; i < read.problems.size() && i < 3; ++i) list += (i ? "; " : "") + read.problems[i];
                Log::Warning("AdButton: the promotion configuration has " + std::to_string(read.problems.size()) +
                             " fault(s), set aside: " + list + (read.problems.size() > 3 ? "; ..." : ""));
            }
            // Replaced only after a successful read, so a bad configuration never overwrites a
            // good one. Faults in single entries were only logged above and do not stop this.
            AdView::Message = std::move(read.message);
            AdView::HasMessage = true;
        }
    }

    ChooseFeatured();
    if (const AdItemMessage* item = m_Featured >= 0 ? FindItem(AdView::Message, m_Featured) : nullptr) {
        const std::string& name = item->TitleButtonTexName(AdView::Chinese());
        if (!name.empty()) StartRoutine(IE_LoadPicture(name));
    }
    // Reached whether or not an app was chosen, and without waiting for the picture, which loads
    // in a routine of its own. Until here a tap does nothing.
    Listen(true);
}

void AdButton::ChooseFeatured() {
    // Cleared first, so that without a message or a suitable app the result is -1 and no picture
    // is requested.
    m_Featured = -1;
    if (!AdView::HasMessage) return;
    const AdMessage& message = AdView::Message;
    const AdStore store = StoreOf(App::MgrConfig()._ExportType);
    const int32_t own = App::MgrConfig()._AppID;
    // For a Type other than 0 the list is drawn at random from the candidates for this store, with
    // this app's own ID passed along. It has to be drawn before ShownList is asked for below.
    if (message.Type != 0) {
        AdView::_MaxNum = MaxNumOf(message, store);
        AdView::RandomList = ChooseRandomList(RandomCandidates(message, store, own), AdView::_MaxNum,
                                              [](int lo, int hi) { return Random::Range(lo, hi); });
    }
    if (auto featured = FeaturedApp(AdView::ShownList(), own)) m_Featured = *featured;
}

Routine AdButton::IE_LoadPicture(std::string name) {
    auto request = AdFeed::GetPicture(AdView::AdUrlRoot, name, ".png");
    co_await std::shared_ptr<AsyncOperation>(request);
    std::string error;
    auto tex = AdFeed::Picture(*request, error);
    if (!tex) {
        Log::Warning("AdButton: no button picture: " + error);
        co_return;
    }
    // Looked up after the wait, not before, because the button may have changed during the
    // download.
    UITexture* widget = _Button ? _Button->GetComponent<UITexture>() : nullptr;
    if (!widget) co_return;
    // Half the picture, as designed, but never beyond the laid-out box: a huge picture from the
    // feed would otherwise cover the title and take the play button's taps.
    const int w = std::max(tex->width() / 2, 1), h = std::max(tex->height() / 2, 1);
    double fit = 1;
    // One factor for both sides keeps the picture's proportions, and the 1.0 keeps it from being
    // enlarged. An 800 x 400 picture halves to 400 x 200; in a 200 x 200 box the factors are 1,
    // 0.5 and 1, so it is shown at 200 x 100. With no recorded box the factor stays 1.
    if (m_LaidOutWidth > 0 && m_LaidOutHeight > 0) fit = std::min({1.0, double(m_LaidOutWidth) / w, double(m_LaidOutHeight) / h});
    widget->mainTexture(tex);
    // At least 1, since a strong reduction of a long, thin picture could truncate to 0.
    widget->width = std::max(int(w * fit), 1);
    widget->height = std::max(int(h * fit), 1);
    if (_Tween) {
        // Rewound before it is enabled, so the slide runs from its start.
        _Tween->ResetToBeginning();
        _Tween->enabled(true);
    }
}

void AdButton::Listen(bool on) {
    if (!_Button) return;
    auto& click = UIEventListener::Get(*_Button)->onClick;
    // Removing the earlier handler first means that calling this twice with true still leaves one
    // handler, and one tap opens one panel. A handle of 0 stands for none.
    if (m_ClickHandle) click.Remove(m_ClickHandle);
    m_ClickHandle = on ? click.Add(*this, [this](Entity& go) { OnClick(go); }) : 0;
    m_Listening = on;
}

void AdButton::OnClick(Entity&) {
    // Off before anything else, so a quick second tap cannot open a second panel.
    Listen(false);
    App::MgrAudio().MultPlay("button_press", 1, 1);
    if (AdFeed::Reachable(AdView::AdUrlRoot)) {
        UIRoot* root = UIRoot::Find();
        auto doc = Resources::LoadTemplate("Ad/AdView");
        if (!root || !doc) Log::Error("AdButton: the promotion panel needs a UIRoot and the template \"Ad/AdView\"");
        else UIRoot::AddChild(root->entity(), *doc);
    }
    // Runs on every path, also when the feed is out of reach or the panel could not be made;
    // otherwise the button would stay deaf.
    StartRoutine(IE_UnlockClick());
}

Routine AdButton::IE_UnlockClick() {
    co_await WaitForSeconds(0.3f);
    Listen(true);
}

}  // namespace sr
