#include "game/events/weather/RainStop.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/TagName.h"
#include "game/events/weather/WeatherSide.h"

namespace sr {

SR_COMPONENT(RainStop);

void RainStop::Reflect(Fields& f) {
    f("_Dir", _Dir);
    f.state("m_RainPs", m_RainPs);
    f.state("Num", Num);
}

void RainStop::Start() {
    Camera* cam = Camera::main();
    Transform* child = cam ? cam->transform().Find("Rain") : nullptr;
    ParticleSystem* ps = child ? child->entity().GetComponent<ParticleSystem>() : nullptr;
    if (!ps) {
        Log::Warning("RainStop " + entity().name + ": the main camera has no \"Rain\" emitter");
        return;
    }
    m_RainPs = Ref<ParticleSystem>(ps);
    Num = ps->emissionRate;
}

void RainStop::OnTriggerEnter2D(Collider2D& other) { Switch(other, true); }
void RainStop::OnTriggerExit2D(Collider2D& other) { Switch(other, false); }

void RainStop::Switch(Collider2D& other, bool entering) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    float d = other.entity().transform().position().x - transform().position().x;
    auto rate = WeatherSide::Rate(int(_Dir), entering, d, Num);
    if (rate && m_RainPs) m_RainPs->emissionRate = *rate;
}

}  // namespace sr
