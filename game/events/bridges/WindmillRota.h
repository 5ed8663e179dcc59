#pragma once
// WindmillRota: a windmill's sails, turning while they are on screen at `_RotateSpeed`
// hundredths of a degree a frame. A tap spins them up by 5 (up to 55); they wind down by 2
// every half second to their base speed.
#include <cstdint>

#include "engine/core/Component.h"

namespace sr {

class WindmillRota : public Component {
public:
    int32_t _RotateSpeed = 5;
    bool m_AddRoate = false;      // spinning down
    float m_CumTime = 0;          // since the last spin-down step

    void OnClick();

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
