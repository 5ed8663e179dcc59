/*
 * Fills the promotion panel from the configuration held in class state. Start colours the
 * background, picks the title for the language and passes the shown list to InitAdItems, which
 * either centres a single app or starts a routine that adds items one by one. `pos` is the cursor
 * both share: it begins at the designer's value and falls as items and spacers are placed. Message
 * and RandomList outlive the panel and may change while the routine waits.
 */
#include "game/promo/AdView.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/promo/AdFeed.h"
#include "game/promo/AdItem.h"

namespace sr {

SR_COMPONENT(AdView);

std::string AdView::AdUrlRoot;
int32_t AdView::_MaxNum = 0;
AdMessage AdView::Message;
bool AdView::HasMessage = false;
std::vector<int32_t> AdView::RandomList;

void AdView::Reflect(Fields& f) {
    f("_Root", _Root);
    f("_AdItem", _AdItem);
    f("_AdSpace", _AdSpace);
    f("_Close", _Close);
    f("_MoveView", _MoveView);
    f("_BG", _BG);
    f("_TitleEn", _TitleEn);
    f("_TitleCn", _TitleCn);
    f("pos", pos);
}

void AdView::ResetForTests() {
    AdUrlRoot.clear();
    _MaxNum = 0;
    Message = {};
    HasMessage = false;
    RandomList.clear();
}

bool AdView::Chinese() { return DeviceLanguage::PrefersChinese(); }

void AdView::SwithAdress() {
    const App& app = App::MgrConfig();
    std::string root;
    switch (StoreOf(app._ExportType)) {
        case AdStore::Google:
        case AdStore::Amazon: root = app._AdUrlGlobal; break;
        case AdStore::HuaWei: root = app._AdUrlChina; break;
        case AdStore::Apple:
            root = Application::storeCountryCode() == "CN" ? app._AdUrlAppleChina : app._AdUrlAppleGlobal;
            break;
    }
    // A store without an address of its own falls back to the main one.
    if (root.empty()) root = app._AdUrlMain;
    AdUrlRoot = AdFeed::Resolve(root);
}

// Returns a copy, so the caller's list stays the same when Message or RandomList is replaced.
std::vector<int32_t> AdView::ShownList() {
    if (Message.Type != 0) return RandomList;
    return ListOf(Message, StoreOf(App::MgrConfig()._ExportType));
}

// Works before any configuration has arrived: the default Message gives a white background and an
// empty fixed list, so only the first spacer appears.
void AdView::Start() {
    if (_BG) {
        const AdColor& c = Message.BGColor;
        // The parts are 0 to 255 after ReadAdConfig, so 51 becomes 0.2. The configured alpha is
        // not used; the background is opaque.
        _BG->color = Color{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
    }
    const bool chinese = Chinese();
    if (_TitleEn) _TitleEn->SetActive(!chinese);
    if (_TitleCn) _TitleCn->SetActive(chinese);
    InitAdItems(ShownList());
    if (_Close) {
        auto& press = UIEventListener::Get(*_Close)->onPress;
        press.Clear();
        press.Add(*this, [this](Entity&, bool isDown) { OnClose(isDown); });
    }
}

void AdView::OnClose(bool isDown) {
    // The handler gets an up or down flag, and only the press down closes the panel.
    if (!isDown) return;
    App::MgrAudio().MultPlay("button_press", 1, 1);
    // Gone at the end of the frame; its pictures are freed once nothing holds them.
    App::MgrPrefab().Unload(&entity(), 0);
}

// Returns null without a _MoveView or when the template is missing, so callers test the result
// before using it.
Entity* AdView::Add(const std::string& templ, Vec3 localPos) {
    if (!_MoveView) return nullptr;
    auto doc = Resources::LoadTemplate(templ);
    if (!doc) {
        Log::Error("AdView: there is no template \"" + templ + "\"");
        return nullptr;
    }
    Entity* e = UIRoot::AddChild(*_MoveView, *doc);
    if (e) e->transform().localPosition(localPos);
    return e;
}

void AdView::InitAdItems(const std::vector<int32_t>& list) {
    const int32_t own = App::MgrConfig()._AppID;
    // A list holding just the app's own ID takes the column path instead, where the routine skips
    // it.
    if (list.size() == 1 && list[0] != own) {
        if (_MoveView) {
            _MoveView->AddComponent<UIAnchor>()->side = UIAnchor::Side::Center;
            if (auto* scroll = _MoveView->GetComponent<UIScrollView>()) scroll->enabled(false);
        }
        if (const AdItemMessage* item = FindItem(Message, list[0]))
            if (Entity* e = Add(_AdItem, {0, 0, 0}))
                if (auto* ai = e->GetComponent<AdItem>()) ai->Init(*item);
        return;
    }
    // A spacer takes 20 units and sits at their middle: from pos 0 it goes to -10 and pos becomes
    // -20.
    Add(_AdSpace, {0, float(pos) - 10, 0});
    pos -= 20;
    StartRoutine(IE_LoadingList(list));
}

// The list is taken by value because the routine goes on after InitAdItems has returned; a
// reference would dangle after the first wait.
Routine AdView::IE_LoadingList(std::vector<int32_t> list) {
    const int32_t own = App::MgrConfig()._AppID;
    const bool chinese = Chinese();
    for (int32_t id : list) {
        if (id == own) continue;
        // By index: the message may be replaced while this routine waits.
        for (size_t i = 0; i < Message.ADItemMessages.size(); ++i) {
            if (Message.ADItemMessages[i].AppID != id) continue;
            const AdItemMessage item = Message.ADItemMessages[i];
            const int32_t h = item.BigAdTexHeight(chinese);
            // Placed at the middle of its height: with pos -20 and height 300 the item sits at
            // -170, pos becomes -320, the spacer goes to -330 and pos ends at -340. The height is
            // taken off even if the item could not be created.
            if (Entity* e = Add(_AdItem, {0, float(pos - h / 2), 0}))
                if (auto* ai = e->GetComponent<AdItem>()) ai->Init(item);
            pos -= h;
            Add(_AdSpace, {0, float(pos) - 10, 0});
            pos -= 20;
            // Item by item, also when a feed gives one app many items: each asks for its picture.
            co_await WaitForSeconds(0.2f);
        }
    }
}

}  // namespace sr
