#pragma once
// SnowStop: the weather switch of the main camera's "Snow" emitter.
#include "game/events/weather/WeatherSwitch.h"

namespace sr {

class SnowStop : public WeatherSwitch {
public:
    SnowStop() : WeatherSwitch("Snow", "m_SnowPs") {}
    Ref<ParticleSystem> m_SnowPs;

protected:
    Ref<ParticleSystem>& Emitter() override { return m_SnowPs; }
};

}  // namespace sr
