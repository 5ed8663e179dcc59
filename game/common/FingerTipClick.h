#pragma once
// FingerTipClick: a hint that shows a finger tapping. The hint grows in, then its finger,
// point and circles play their own tweens (set on those entities); the first key or touch
// anywhere fades every sprite of the hint out over 0.3 s and then removes the hint.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class UISprite;

class FingerTipClick : public Component {
public:
    // --- designer settings: the hint's parts, each with its UI tweens ---
    Ref<Entity> fingerguiding;
    Ref<Entity> finger;
    Ref<Entity> fingerPoint;
    Ref<Entity> circular1;
    Ref<Entity> circular2;
    Ref<Entity> mask;

    // --- state ---
    std::vector<Ref<UISprite>> sprites;
    bool m_Tip = false;  // dismissed

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Routine IE_Show();
    void Dismiss();
};

}  // namespace sr
