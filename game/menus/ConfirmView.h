#pragma once
// The "really leave?" panel of the expeditions: stops the game (time scale 0) while it is up;
// its two buttons answer on the UI's own clock, so they work while everything else stands.
#include "engine/core/Component.h"

namespace sr {

class ConfirmView : public Component {
public:
    Ref<Entity> _Chinese, _English;
    // Kept for the translations to come; the panel switches only Chinese and English.
    Ref<Entity> _Japanese, _Korean, _ChineseTr, _Russian, _Spanish, _French;
    Ref<Entity> closeButton;
    Ref<Entity> trueButton;

    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

    void OnClose();
    void OnTrue();

    // A button was tapped; the panel goes at the end of the frame and takes no second answer.
    bool m_Answered = false;
};

}  // namespace sr
