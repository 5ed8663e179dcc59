#pragma once
// ChangeSkyColor: a marker across the road; the sky overlay `_Sky` fades in (1 s) while the
// bus is to the marker's right and out while it is to its left.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;

class ChangeSkyColor : public Component {
public:
    Ref<Entity> _Sky;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void Fade(Collider2D& other, bool entering);
};

}  // namespace sr
