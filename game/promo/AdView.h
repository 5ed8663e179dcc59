#pragma once
// The promotion panel ("Ad/AdView"): a full-screen column of the maker's other apps, one big
// picture each, that scrolls; a single app sits centred and still. Tapping a picture asks the
// number gate before its store page opens (AdItem). The configuration and the random choice
// are class state, fetched again by every promotion button's start (AdButton).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/promo/AdMessage.h"

namespace sr {

class UIWidget;

class AdView : public Component {
public:
    // --- class state, kept for the whole run ---
    static std::string AdUrlRoot;
    static int32_t _MaxNum;
    static AdMessage Message;
    static bool HasMessage;  // a configuration has arrived at least once
    static std::vector<int32_t> RandomList;

    // --- designer settings ---
    Ref<Entity> _Root;
    std::string _AdItem = "Ad/AdItem";    // template of one item
    std::string _AdSpace = "Ad/AdSpace";  // template of a spacer
    Ref<Entity> _Close;
    Ref<Entity> _MoveView;  // carries the scroll view
    Ref<UIWidget> _BG;
    Ref<Entity> _TitleEn, _TitleCn;
    int32_t pos = 0;  // the next free height in the column

    // The base address for this build's store (App settings).
    static void SwithAdress();
    // The apps this build lists: the random choice, or the store's fixed list.
    static std::vector<int32_t> ShownList();
    static bool Chinese();
    static void ResetForTests();

    void Start() override;
    void Reflect(Fields& f) override;

    void InitAdItems(const std::vector<int32_t>& list);
    Routine IE_LoadingList(std::vector<int32_t> list);

private:
    Entity* Add(const std::string& templ, Vec3 localPos);
    void OnClose(bool isDown);
};

}  // namespace sr
