#pragma once
// OceanQiu: a loose ball that clacks when it lands or the bus knocks it, stops touching the
// bus, fades, and is put away (inactive, back on "Default") to be used again.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

struct Collision2D;

class OceanQiu : public Component {
public:
    bool m_OpenHit = false;

    void OnCollisionEnter2D(const Collision2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
