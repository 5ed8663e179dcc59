#pragma once
// GravelBridge: a bridge of stones that crumble one after another, 0.3 s apart, once the
// rear wheel ("LeftWheel") enters `_Trigger` (once per level). Each stone shows its crack
// (its first child), shivers, drops out of the road (its body falls, its collider becomes a
// trigger), fades and is gone 2 s later; every other stone cracks audibly.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class GravelBridge : public Component {
public:
    std::vector<Ref<Entity>> _Gravels;   // in falling order; each with a kinematic body
    Ref<Entity> _Trigger;
    int32_t n = 0;                       // 1, 0, 1 ... per released stone

    Routine IE_GravelDrop();
    void Gravel(Entity& go);             // cracks and releases one stone

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void Shake(Ref<Entity> stone, Vec3 by);
    void Release(Ref<Entity> stone);
};

}  // namespace sr
