#pragma once
// SpringBridge: a board resting on two springs over a gap. A bus driving onto it fast enough
// (both wheels on `_Trigger`, forwards, under the player, at least 10 across) is thrown up and
// forward; the player has it back 0.5 s later, its suspension and motion state 2 s later.
// While the board is in view, the spring segments stretch and lean with its height.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;

class SpringBridge : public Component {
public:
    Ref<Entity> _Bridge;                 // the board, moved by its joints
    Ref<Entity> _DiBu;                   // the base under the springs
    Ref<Entity> _Trigger;                // on the board: sees the wheels
    std::vector<Ref<Entity>> _Lefts;     // spring segments, bottom to top
    std::vector<Ref<Entity>> _Rights;
    int32_t _UpForce = 80000;
    int32_t _RightForce = 30000;
    float H = 1.7f;                      // at this gap the segments lean by Angle
    float Angle = 14;

    Ref<Bus> M_Bus;
    float m_Dis = 0;
    bool m_Left = false, m_Right = false;
    bool isHit = true;                   // "spring_hit" is armed

    void SpringEvent();

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    void OnStay(Collider2D& other);
    void OnExit(Collider2D& other);
    void Launch(Bus& bus);
    void LayOut(const std::vector<Ref<Entity>>& segments, float s, float tilt);
};

}  // namespace sr
