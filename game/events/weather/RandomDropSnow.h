#pragma once
// RandomDropSnow: while the bus is inside `_Trigger`, a burst of `_SnowNum` snowballs (pooled
// TestSnow instances of `_SnowPre`) falls every second from `_InitY` above it, mostly where
// it is heading. The balls are children of this entity.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace sr {

class Bus;
class TestSnow;

class RandomDropSnow : public Component {
public:
    std::string _SnowPre;
    Ref<Entity> _Trigger;
    int32_t _InitY = 15;
    int32_t _SnowNum = 2;
    std::vector<Ref<TestSnow>> _SnowList;
    Vec3 m_DropPos{};
    Ref<Bus> m_Bus;
    bool m_isReturn = false;
    int32_t randX = 0;

    void Start() override;
    void Reflect(Fields& f) override;

    void DownSnow();  // one burst; repeated by name while the bus is inside
    Routine IE_DownSnow();
    void InitSnowBall();  // one ball

    // The horizontal offset of a drop for a bus in `state` (a Bus::BusState).
    static int32_t RandX(int32_t state);
};

}  // namespace sr
