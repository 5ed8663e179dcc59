#pragma once
// HaiYangQiuControl: a ball pit. The first ball the bus knocks (OceanBall) dissolves the whole
// pit a second later: every ball stops touching the bus, fades after 2 s and is gone after 4 s.
// Once per pit, however many balls are hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class HaiYangQiuControl : public Component {
public:
    std::vector<Ref<Entity>> _OceanBall;   // every ball of the pit
    bool _Hit = false;

    void DestroyOceanBall();

    void Reflect(Fields& f) override;
};

}  // namespace sr
