#pragma once
// SwingingSound: creaks as a swinging iron wheel passes the bottom of its swing. When the
// wheel's "TriggerPoint" enters this entity's trigger while `_Visible` is on screen, the
// creak of the direction it swings in plays (one source per clip).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class SwingingSound : public Component {
public:
    Ref<Entity> _Visible;   // whose renderer must be visible for the sound

    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
