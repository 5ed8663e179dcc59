#pragma once
// SimulationWater: a puddle that only splashes. A wheel ("LeftWheel" or "RightWheel")
// rolling into its trigger throws up spray as fast as the wheel moves, with a splash sound.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace sr {

class SimulationWater : public Component {
public:
    std::string _Splash;                 // template of the splash effect
    std::string _SplashAudio;            // clip under "Audios/"
    Color32 _Color{90, 190, 240, 200};
    float m_LastWaterAudioTime = -1e9f;

    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
