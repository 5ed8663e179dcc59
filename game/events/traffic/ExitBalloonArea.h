#pragma once
// ExitBalloonArea: the end of a balloon stretch. The bus entering its trigger while balloons
// lift it pops them all (QiQiu::BalloomExplosion) and lets the lifting body go slack; the bus
// comes down, and the lift ends for good when the last balloon has left it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;

class ExitBalloonArea : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace sr
