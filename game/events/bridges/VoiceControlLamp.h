#pragma once
// VoiceControlLamp: a lamp that lights with a "ding" when the bus ("Bus") reaches its
// trigger, and goes out once its light has left the view, ready to light for the next pass.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class VoiceControlLamp : public Component {
public:
    Ref<Entity> _Light;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
