#pragma once
// A bus on its plate in the bus selection: it hops now and then; a tap picks it, plays its
// horn, records it in the game data and goes on to the builder.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIEventHandler.h"

namespace sr {

class CarButton : public Component, public UIEventHandler {
public:
    Ref<Entity> _Bus;  // carries a Rigidbody2D
    int32_t _ID = 0;
    std::string _AudioName;

    void Start() override;
    void OnClick() override;
    void Reflect(Fields& f) override;

    void Hop();
    void OnClickShake(Entity& go, float delay);
    static Routine IE_TweenPressShake(Ref<Entity> go, float delay);
};

}  // namespace sr
