#pragma once
// Ball: a bubble prop; every time the bus drives into it, bubbles stream out for a second.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class ParticleSystem;

class Ball : public Component {
public:
    Ref<Entity> _Trigger;
    Ref<ParticleSystem> _Particles;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    int m_burst = 0;  // only the latest burst turns the bubbles off
};

}  // namespace sr
