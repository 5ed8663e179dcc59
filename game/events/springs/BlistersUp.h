#pragma once
// BlistersUp: a column of rising bubbles. Both wheels in `_Trigger`: the bus is stood upright
// and carried up at `m_UpSpeed` under LostControl until both wheels have left the column.
// The bubbles' loop fades in while `_Visible` is in view and out when it is not.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Animator;
class Bus;
class Collider2D;

class BlistersUp : public Component {
public:
    Ref<Entity> _Trigger;
    Ref<Entity> _Visible;
    std::vector<Ref<Animator>> _CloudAnis;

    Ref<Bus> m_Bus;
    float m_UpSpeed = 18;
    bool m_Left = false, m_Right = false;
    bool m_Up = false;
    float m_Volume = 0.2f;               // of the bubble loop, in [0, 1]

    void BusUp();
    void AddAudio();
    void SubtractAudio();

    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    void OnEnter(Collider2D& other);
    void OnExit(Collider2D& other);
    void LiftStart();
    void Release();
};

}  // namespace sr
