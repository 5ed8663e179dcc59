#include "game/events/weather/RainStop.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"
#include "game/events/weather/WeatherSide.h"

namespace sr {

SR_COMPONENT(RainStop);

void RainStop::Reflect(Fields& f) {
    f("_Dir", _Dir);
    f.state("m_RainPs", m_RainPs);
    f.state("Num", Num);
}

void RainStop::Start() { m_RainPs = WeatherSide::Find("Rain", entity(), Num); }

void RainStop::OnTriggerEnter2D(Collider2D& other) {
    WeatherSide::Switch(m_RainPs, entity(), other, int(_Dir), true, Num);
}

void RainStop::OnTriggerExit2D(Collider2D& other) {
    WeatherSide::Switch(m_RainPs, entity(), other, int(_Dir), false, Num);
}

}  // namespace sr
