#pragma once
// Glod: a coin on the road. The bus driving through it collects it once: it spins, hops and
// flies into the bus (the collect sequence, CollectFlight.h).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Animator;
class Collider2D;

class Glod : public Component {
public:
    Ref<Entity> _Glod;              // the picture, with an animator ("Rotate")
    std::string _Effect;            // template of the collect effect
    Ref<Entity> _Target;            // set when collected: the bus's `_PropsTr`
    float _OffestY = 1;
    Ref<Collider2D> m_GlodCo;
    Ref<Animator> m_GlodAni;

    void GlodMove();

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
