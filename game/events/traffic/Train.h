#pragma once
// Train: the train of a level crossing. It waits kinematic where it was placed; driving, its
// wheels are pushed along the track; put back (RestTrainPos) it brakes and returns to the
// place it started from, ready for the next pass. TrainEvent starts and stops it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Train : public Component {
public:
    enum class TrainState : int32_t { Driving = 0, Idle = 1, Brake = 2 };

    std::vector<Ref<Entity>> _Wheels;    // each with a body
    std::vector<Ref<Entity>> _BodyPos;   // the carriages, each with a body
    float _Speed = 100;
    bool m_Move = false;
    std::vector<Vec3> m_OriginPos;       // the carriages' start positions

    TrainState _TrainState() const { return m_TrainState; }
    void _TrainState(TrainState v);
    void RestTrainPos();

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    void FreezeWheels();
    TrainState m_TrainState = TrainState::Idle;
};

}  // namespace sr

SR_ENUM_NAMES(sr::Train::TrainState, {0, "Driving"}, {1, "Idle"}, {2, "Brake"});
