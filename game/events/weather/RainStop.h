#pragma once
// RainStop: the weather switch of the main camera's "Rain" emitter.
#include "game/events/weather/WeatherSwitch.h"

namespace sr {

class RainStop : public WeatherSwitch {
public:
    RainStop() : WeatherSwitch("Rain", "m_RainPs") {}
    Ref<ParticleSystem> m_RainPs;

protected:
    Ref<ParticleSystem>& Emitter() override { return m_RainPs; }
};

}  // namespace sr
