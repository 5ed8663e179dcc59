#pragma once
// The game's logo with a little sound story; moves on to the title after 4 s or at the
// first tap on the scene root's collider, whichever comes first. The logo is shown in the
// device's language.
#include "engine/core/Component.h"
#include "engine/ui/UIEventHandler.h"
#include "game/core/MgrScene.h"

namespace sr {

class MS_Logo : public MgrScene, public UIEventHandler {
public:
    Ref<Entity> _EnglishLogo, _ChineseLogo;

    void Reflect(Fields& f) override;
    void Start() override;
    void OnClick() override;
};

}  // namespace sr
