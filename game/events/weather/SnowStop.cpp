#include "game/events/weather/SnowStop.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"
#include "game/events/weather/WeatherSide.h"

namespace sr {

SR_COMPONENT(SnowStop);

void SnowStop::Reflect(Fields& f) {
    f("_Dir", _Dir);
    f.state("m_SnowPs", m_SnowPs);
    f.state("Num", Num);
}

void SnowStop::Start() { m_SnowPs = WeatherSide::Find("Snow", entity(), Num); }

void SnowStop::OnTriggerEnter2D(Collider2D& other) {
    WeatherSide::Switch(m_SnowPs, entity(), other, int(_Dir), true, Num);
}

void SnowStop::OnTriggerExit2D(Collider2D& other) {
    WeatherSide::Switch(m_SnowPs, entity(), other, int(_Dir), false, Num);
}

}  // namespace sr
