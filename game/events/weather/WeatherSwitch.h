#pragma once
// WeatherSwitch: a marker on the road that lets one of the main camera's emitters (named by
// the kind of switch) fall on its `_Dir` side and stops it on the other, switched as the bus
// ("Bus") enters its trigger and confirmed as it leaves. Only the emission rate changes:
// flakes in the air live on. `d` below is the bus's x minus the marker's.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class ParticleSystem;

class WeatherSwitch : public Component {
public:
    enum class Dir : int32_t { Left = 0, Right = 1 };
    Dir _Dir = Dir::Left;
    float Num = 0;  // the emitter's rate when found

    // The new rate, or nothing for an unknown side.
    static std::optional<float> Rate(Dir dir, bool entering, float d, float on);

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;

protected:
    // `emitter`: the camera's child to switch; `field`: the name of the member holding it.
    WeatherSwitch(const char* emitter, const char* field) : m_emitter(emitter), m_field(field) {}
    virtual Ref<ParticleSystem>& Emitter() = 0;

private:
    void Switch(Collider2D& other, bool entering);
    const char* m_emitter;
    const char* m_field;
};

}  // namespace sr

SR_ENUM_NAMES(sr::WeatherSwitch::Dir, {0, "Left"}, {1, "Right"});
