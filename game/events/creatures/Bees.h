#pragma once
// Bees: a bee of a honeycomb. Idle bees shuttle to and fro beside the comb (or, settled, on
// the bus); a flying bee chases `_Target` until it is within 0.5 of its spot there and then
// rides along; BackCellular flies it home and removes it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Cellular;
class SpriteRenderer;

class Bees : public Component {
public:
    enum class State : int32_t { None = 0, Fly = 1, Idle = 2 };
    State m_State = State::None;
    Ref<Cellular> _Cellular;
    Ref<Entity> _Target;
    Vec3 _Offest{};
    int32_t _Speed = 2;  // times 8 units per second
    float _randomTime = 0;
    float _Reaportime = 2;
    bool _isIdle = false;
    int32_t x = 2;
    float scaleRate = 1;
    Vec3 Pos{};
    Ref<SpriteRenderer> m_SR;

    State _State() const { return m_State; }
    void _State(State v);

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

    void IdleFly();  // one wiggle; repeated by name while idle
    void Fly();      // one frame of the chase
    void BackCellular(Vec3 pos);

private:
    void Take();
};

}  // namespace sr

SR_ENUM_NAMES(sr::Bees::State, {0, "None"}, {1, "Fly"}, {2, "Idle"});
