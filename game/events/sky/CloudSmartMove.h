#pragma once
// CloudSmartMove: a background cloud drifting right in a band `_MoveWidth` wide around the
// camera (for a 4:3 screen; scaled to the screen's shape on start). A cloud left behind on
// either side comes back at the other edge, 5 to 11 above the camera, with a new speed and
// size; now and then it stays away for 3 s and comes back at the left edge.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class SpriteRenderer;
class Transform;

class CloudSmartMove : public Component {
public:
    float _MoveWidth = 80;
    float _MinSpeed = 0.1f, _MaxSpeed = 0.5f;

    float m_Speed = 0;                   // units a second toward +x
    Ref<Entity> m_Transform, m_Camera;
    float m_Y = 0;                       // above the camera
    bool m_HideFlag = false;
    Ref<SpriteRenderer> m_Sprite;

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    void Renew();
    void PlaceAt(float x);
};

}  // namespace sr
