#pragma once
// Cellular: a honeycomb over the road. The bus that knocks it ("Bus" in its trigger) pushes it
// away and sends eight bees after itself; they ride on the bus until the horn sounds (pressed,
// or by itself `_DeltaTime02` s after it is shown) and then fly home. No second attack until
// they are home.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "game/driving/HornScared.h"

namespace sr {

class Bees;
class Bus;

class Cellular : public HornScared {
public:
    Ref<Entity> _Parent;      // the bees' parent while they belong to the comb
    Ref<Entity> _BeesInitTr;  // the entrance
    std::vector<Ref<Bees>> _Beess;
    std::string _Bees;        // template of an attacking bee
    int32_t _AddForce = 100;
    int32_t _DeltaTime01 = 5;
    int32_t _DeltaTime02 = 4;
    std::vector<Ref<Bees>> m_Bees;
    Ref<Bus> m_Bus;
    Ref<Collider2D> m_Collider;
    bool m_isLoop = false;

    static constexpr int kAttackBees = 8;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void Reflect(Fields& f) override;

    Routine IE_InstanceBees();
    void BeesFly(Bees& bee);
    Routine IE_Horn();
    Routine IE_BackCellular() override;

private:
    Vec3 Entrance() const;
    bool Seen() const;
};

}  // namespace sr
