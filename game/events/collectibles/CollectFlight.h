#pragma once
// The collect sequence every flying item shares (a coin, a treasure, a gift): the item becomes
// a child of its target and glides into it while its picture hops up and down, then a collect
// effect pops at the target and item, picture and effect are gone. The items differ only in
// the numbers below.
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class Entity;

struct CollectFlight {
    float flight = 1.2f;      // glide into the target, seconds
    float hop = 0.6f;         // each half of the hop, seconds
    float waitUp = 0.6f;      // after the hop up
    float waitDown = 0.5f;    // after the hop down
    float offsetY = 5;        // height of the hop
    bool scales = true;       // the picture grows to full size going up...
    float landScale = 0.8f;   // ...and shrinks to this coming down
};

// Runs the sequence on `item`, whose picture is `prop`, into `target`. Start it on a component
// of `item`: it ends if the item is destroyed on the way.
Routine IE_CollectFlight(Ref<Entity> item, Ref<Entity> prop, Ref<Entity> target, std::string effect, CollectFlight how);

}  // namespace sr
