#pragma once
// MeteorShower: while the bus is inside its trigger, a shooting star every 0.5 s, somewhere
// along 25 units either side of the shower, flying away from the side the bus came in by.
// Stars are pooled: a stopped star is reused once free; the pool grows only when none is,
// and after a reuse a spawn that finds none free waits for the next turn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
class ShootStar;

class MeteorShower : public Component {
public:
    std::string _StarPre;                // "Prefabs/..." carrying ShootStar
    std::vector<Ref<ShootStar>> _StarLists;  // the pool
    // The pool's bound: a star that never meets a stop (a level without one) cannot make the
    // shower build stars for as long as the bus waits.
    int32_t _MaxStars = 16;

    bool m_Left = true;                  // stars fly toward -x
    bool m_isReturn = false;             // the last spawn reused a pooled star

    void ShootingStar();

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnEnter(Collider2D& other);
    void OnExit(Collider2D& other);
    void Fly(ShootStar& star, int a, int b);
};

}  // namespace sr
