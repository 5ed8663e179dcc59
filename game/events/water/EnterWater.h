#pragma once
// EnterWater: a gate on one side of a water body. While the bus passes it on `_TriggerDir`'s
// side the water is decorative (Animation, its collider off), so the bus drives through it
// as on land; leaving on that side makes it Interaction again.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Water;

class EnterWater : public Component {
public:
    enum class EnterDir : int32_t { Left = 0, Right = 1 };

    EnterDir _TriggerDir = EnterDir::Left;
    Ref<Water> _Water;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;

private:
    bool OnItsSide(const Collider2D& other) const;
    void SetWater(bool interactive);
};

}  // namespace sr

SR_ENUM_NAMES(sr::EnterWater::EnterDir, {0, "Left"}, {1, "Right"});
