#pragma once
// The promotion button of a menu screen. On start it fetches the promotion configuration,
// picks one of the maker's other apps and, once that app's button picture has arrived, slides
// in showing it. A tap opens the promotion panel ("Ad/AdView"). Without a network (and with no
// local feed) the button removes itself.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace sr {

class TweenPosition;

class AdButton : public Component {
public:
    // --- designer settings ---
    Ref<Entity> _Button;          // clicked; shows the picture on its UITexture
    Ref<TweenPosition> _Tween;    // enabled when the picture has arrived
    Ref<Entity> _Ad;              // not used

    // --- run-time state ---
    int32_t m_Featured = -1;      // the featured app's ID, -1 for none
    bool m_Listening = false;     // the click handler is on
    int m_LaidOutWidth = 0, m_LaidOutHeight = 0;  // the button's box before any picture; 0: none

    void Start() override;
    void Reflect(Fields& f) override;

    Routine IE_Start();
    void SwithAdress();
    void OnClick(Entity& go);
    Routine IE_UnlockClick();

private:
    void ChooseFeatured();
    Routine IE_LoadPicture(std::string name);
    void Listen(bool on);
    uint64_t m_ClickHandle = 0;
};

}  // namespace sr
