#pragma once
// RotateBridge: a drawbridge of two leaves over a gap. Raised at `_MaxAngle` until the bus
// approaches; then the leaf trigger on its side follows the front wheel (from the left) or
// the rear wheel (from the right) and lowers both leaves as it rolls on, flat after
// `_BridgeHight` of travel. Backing out, or leaving on the far side, raises them again.
// The right leaf hangs under a parent turned about y, so one angle raises both.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;

class RotateBridge : public Component {
public:
    Ref<Entity> _LeftTrigger, _RightTrigger;        // approach triggers at the two ends
    Ref<Collider2D> _LeftBridgeTri, _RightBridgeTri;  // follow the wheel; off until approached
    Ref<Entity> _LeftBridge, _RightBridge;          // the leaves (rotation about z)
    float _BridgeHight = 10;                        // wheel travel over which a leaf comes down
    float _MaxAngle = 25;                           // raised angle, degrees

    void Init();                                    // raised, leaf triggers off

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnEnterLeft(Collider2D& other);
    void OnEnterRight(Collider2D& other);
    void OnExitLeft(Collider2D& other);
    void OnExitRight(Collider2D& other);
    void OnStayLeft(Collider2D& other);
    void OnStayRight(Collider2D& other);
    void SetAngle(float degrees);                   // both leaves, at once
    void RaiseLeaves();                             // both leaves back up over 0.5 s
};

}  // namespace sr
