#pragma once
// WaterDetector: on each surface segment trigger ("Trigger", a child of its Water). The bus
// entering or leaving the segment splashes the water there, so it splashes both ways.
#include "engine/core/Component.h"

namespace sr {

class Water;

class WaterDetector : public Component {
public:
    Ref<Water> m_Water;
    Ref<Entity> m_Transform;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;

private:
    void Hit(Collider2D& other);
};

}  // namespace sr
