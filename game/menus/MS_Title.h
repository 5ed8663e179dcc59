#pragma once
// The title: a little round world turning under a colour-changing sky, weather every other
// phase, the title sign in the device's language and the play button that leads to the
// bus selection.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/core/MgrScene.h"

namespace sr {

class Rigidbody2D;
class ParticleSystem;

class MS_Title : public MgrScene {
public:
    Ref<Entity> _Map;
    std::vector<Ref<Entity>> _Ts;  // eight scenery pieces
    Ref<Entity> _Sky, _Land;
    Ref<Entity> _ChineseTitle, _EnglishTitle;
    Ref<Rigidbody2D> _TitleRig;
    std::vector<Color> _SkyColors, _LandColors;  // four phases each
    Ref<ParticleSystem> _Snow, _Rain;
    Ref<Entity> _Car;
    Ref<Entity> _Play;

    int32_t m_Index1 = 0;
    int32_t m_Index2 = 2;

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

    void ReleaseTitle();
    void ActivatePlay();
    void OnPlay();

private:
    Routine IE_Phase();
    void TweenColors(int phase, float time);
};

}  // namespace sr
