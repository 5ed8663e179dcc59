#pragma once
// One promoted app in the panel: a placeholder and a loading animation until its big picture
// arrives, then the picture at its own size; a tap asks the number gate and opens the app's
// page in this build's store. A failed picture is asked for again after a pause that doubles
// from 1 s up to 30 s, for as long as the panel is open.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/promo/AdMessage.h"

namespace sr {

class UISprite;
class UITexture;

class AdItem : public Component {
public:
    static constexpr float kFirstRetry = 1.f, kLongestRetry = 30.f;

    // --- designer settings ---
    Ref<UISprite> _Empty;
    Ref<Entity> _Loading;

    // --- run-time state ---
    AdItemMessage m_Message;
    bool m_HasMessage = false;
    Ref<UITexture> m_Tex;
    int32_t m_Attempts = 0;
    float m_RetryDelay = 0;  // the pause before the next attempt, after a failure

    void Init(const AdItemMessage& message);
    Routine IE_Init(AdItemMessage message);

    void Awake() override;
    void Reflect(Fields& f) override;

    void OnClick();
};

}  // namespace sr
