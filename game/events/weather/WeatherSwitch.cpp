/*
 * Turns a camera emitter on or off according to the side from which the bus meets the marker.
 * Start() stores the emitter in the derived class's member through Emitter() and its rate in Num.
 * Both trigger events go to Switch(), which asks Rate() for the new value and writes it to the
 * emitter.
 */
#include "game/events/weather/WeatherSwitch.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/TagName.h"

namespace sr {

// On entry the bus is heading for the side opposite to where it stands; on exit it has reached the
// side it stands on. With Right, entering at d = -2 gives `on` and entering at d = 2 gives 0,
// while leaving at d = 2 gives `on`. At d = 0 the result is `on`.
std::optional<float> WeatherSwitch::Rate(Dir dir, bool entering, float d, float on) {
    if (dir == Dir::Right) return (entering ? d > 0 : d < 0) ? 0.f : on;
    if (dir == Dir::Left) return (entering ? d < 0 : d > 0) ? 0.f : on;
    return std::nullopt;
}

void WeatherSwitch::Reflect(Fields& f) {
    f("_Dir", _Dir);
    // The emitter is recorded under the name of the derived class's own member, which has to match
    // the string given to the constructor.
    f.state(m_field, Emitter());
    f.state("Num", Num);
}

void WeatherSwitch::Start() {
    Camera* cam = Camera::main();
    Transform* child = cam ? cam->transform().Find(m_emitter) : nullptr;
    ParticleSystem* ps = child ? child->entity().GetComponent<ParticleSystem>() : nullptr;
    Emitter() = Ref<ParticleSystem>(ps);
    if (!ps) {
        Log::Warning(entity().name + ": the main camera has no \"" + m_emitter + "\" emitter");
        return;
    }
    // The full rate is read once here, since after a switch to 0 the emitter no longer holds it.
    Num = ps->emissionRate;
}

void WeatherSwitch::OnTriggerEnter2D(Collider2D& other) { Switch(other, true); }
void WeatherSwitch::OnTriggerExit2D(Collider2D& other) { Switch(other, false); }

void WeatherSwitch::Switch(Collider2D& other, bool entering) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    float d = other.entity().transform().position().x - transform().position().x;
    auto rate = Rate(_Dir, entering, d, Num);
    if (rate && Emitter()) Emitter()->emissionRate = *rate;
}

}  // namespace sr
