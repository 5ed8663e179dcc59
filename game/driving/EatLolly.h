#pragma once
// A lollipop on the road: each occupied bus seat that passes through takes a bite, its
// passenger eats, the lollipop shrinks one sprite and shakes. Once the last sprite shows it
// is eaten up.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class SpriteRenderer;
class Collider2D;
class Platform;

class EatLolly : public Component {
public:
    std::vector<std::string> _Lolly;         // sprites after 0, 1, 2 ... bites
    std::vector<Ref<Entity>> _LollyEfects;   // one bite effect per bite, children of the lollipop
    Ref<SpriteRenderer> m_LollySR;
    int32_t m_EatNum = 0;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnSeatEnter(Collider2D& other);
    std::vector<std::pair<Ref<Platform>, float>> m_Bitten;  // seats that bit lately, and when
};

}  // namespace sr
