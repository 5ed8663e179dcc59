#pragma once
// The back key of a scene (Escape on desktops): quits the game, returns to the title, or,
// inside an expedition, asks first with the confirmation panel.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class QuitApp : public Component {
public:
    enum class BackType : int32_t { Defult = 0, Quit = 1, Title = 2, EXP = 3 };

    BackType _BackType = BackType::Title;

    void Update() override;
    void Reflect(Fields& f) override;

private:
    void OpenConfirm();
};

}  // namespace sr

SR_ENUM_NAMES(sr::QuitApp::BackType, {0, "Defult"}, {1, "Quit"}, {2, "Title"}, {3, "EXP"});
