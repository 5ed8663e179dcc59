#pragma once
// GiftBox: a present on the road. It wakes (hops, skeleton "animation2") when the bus comes
// near, bursts when the bus reaches it, and the gift inside flies into the bus. Once a level;
// only the bus sets it off.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;
class SkeletonAnimation;

class GiftBox : public Component {
public:
    Ref<Entity> _GiftBox;            // the box: a skeleton and a trigger
    Ref<Entity> _TriggerRange;       // a wider trigger, crossed first
    Ref<Entity> _ExplosionPs;        // the burst
    Ref<Entity> _Target;             // the bus's `_PropsTr` at the burst
    std::vector<std::string> _Gift;  // gift templates, each carrying Gift
    Ref<Bus> m_Bus;
    Ref<SkeletonAnimation> m_Ani;

    void GiftBoxExplosionEvent();

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
