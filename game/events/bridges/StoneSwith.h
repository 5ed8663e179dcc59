#pragma once
// StoneSwith: a stone on the road that may break when the front wheel ("RightWheel") runs
// into it going forwards: half the time it shatters (debris, crack, the passengers react)
// and the road there no longer holds the bus up. A hard hit thuds either way. Once per level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
struct Collision2D;

class StoneSwith : public Component {
public:
    std::string _StonePs;            // template of the debris effect
    Ref<Entity> _Stones;             // the unbroken stone, hidden when it breaks
    Ref<Collider2D> _Gan;            // becomes a trigger when it breaks
    Ref<Entity> _LandCollider;       // moves to the layer "IgronBus" when it breaks
    Ref<Collider2D> m_Collider2D;    // this entity's own collider

    void StoneFracture();

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnHit(Entity& go, const Collision2D& other);
};

}  // namespace sr
