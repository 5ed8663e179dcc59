#pragma once
// RainStop: a marker on the road that lets the camera's "Rain" emitter fall on its `_Dir`
// side and stops it on the other, switched as the bus ("Bus") enters its trigger and
// confirmed as it leaves. Only the emission rate changes: flakes in the air live on.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class ParticleSystem;

class RainStop : public Component {
public:
    enum class Dir : int32_t { Left = 0, Right = 1 };
    Dir _Dir = Dir::Left;
    Ref<ParticleSystem> m_RainPs;
    float Num = 0;  // the emitter's rate when found

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr

SR_ENUM_NAMES(sr::RainStop::Dir, {0, "Left"}, {1, "Right"});
