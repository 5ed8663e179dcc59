#pragma once
// The home button: locked behind a padlock so a small hand cannot leave by accident. The
// first tap opens the lock for 2 s; a second tap while it is open (and at least 0.5 s after
// the first) goes to `_NextLevel`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIEventHandler.h"

namespace sr {

class Home : public Component, public UIEventHandler {
public:
    Ref<Entity> _LockSprite;
    Ref<Entity> _UnlockSprite;
    std::string _NextLevel;

    bool m_Lock = true;
    bool m_PressLock = false;

    bool _Lock() const { return m_Lock; }
    void _Lock(bool v);

    void Start() override;
    void OnPress(bool isDown) override;
    void OnClick() override;
    void Reflect(Fields& f) override;

private:
    Routine IE_Relock();
    Entity* CurrentPicture() const;
};

}  // namespace sr
