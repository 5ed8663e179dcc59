#include "game/events/weather/SnowStop.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/TagName.h"
#include "game/events/weather/WeatherSide.h"

namespace sr {

SR_COMPONENT(SnowStop);

void SnowStop::Reflect(Fields& f) {
    f("_Dir", _Dir);
    f.state("m_SnowPs", m_SnowPs);
    f.state("Num", Num);
}

void SnowStop::Start() {
    Camera* cam = Camera::main();
    Transform* child = cam ? cam->transform().Find("Snow") : nullptr;
    ParticleSystem* ps = child ? child->entity().GetComponent<ParticleSystem>() : nullptr;
    if (!ps) {
        Log::Warning("SnowStop " + entity().name + ": the main camera has no \"Snow\" emitter");
        return;
    }
    m_SnowPs = Ref<ParticleSystem>(ps);
    Num = ps->emissionRate;
}

void SnowStop::OnTriggerEnter2D(Collider2D& other) { Switch(other, true); }
void SnowStop::OnTriggerExit2D(Collider2D& other) { Switch(other, false); }

void SnowStop::Switch(Collider2D& other, bool entering) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    float d = other.entity().transform().position().x - transform().position().x;
    auto rate = WeatherSide::Rate(int(_Dir), entering, d, Num);
    if (rate && m_SnowPs) m_SnowPs->emissionRate = *rate;
}

}  // namespace sr
