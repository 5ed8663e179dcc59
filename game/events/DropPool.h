#pragma once
// The one pool shape of the road events' falling things (snowballs, rain balls, bees): items
// kept in creation order, the first free one taken. A dropper that has just reused an item and
// then finds none free skips that one drop (the air is still full of its items); the next drop
// makes a new one. A pool never holds more than kMaxItems live items: once full, a drop with
// nothing free drops nothing, so a long stay in the snow cannot grow it without bound. Items
// destroyed behind the pool's back are forgotten.
//
//   switch (DropPool::Draw(_SnowList, m_isReturn, [](TestSnow& s) { return s._isRestore; }, ball)) {
//       case DropPool::Reuse: ...; case DropPool::Make: ...; default: break;
//   }
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace sr {

struct DropPool {
    static constexpr size_t kMaxItems = 40;
    enum Result { Reuse, Skip, Make, Full };

    // `free` is taken (Reuse) or null. `skipAfterReuse` false: never Skip.
    template <class T, class IsFree>
    static Result Draw(std::vector<Ref<T>>& items, bool& lastReused, IsFree isFree, T*& free,
                       bool skipAfterReuse = true) {
        free = nullptr;
        std::erase_if(items, [](const Ref<T>& r) { return !r; });
        for (const Ref<T>& r : items)
            if (isFree(*r)) {
                free = r.get();
                lastReused = true;
                return Reuse;
            }
        if (skipAfterReuse && lastReused) {
            lastReused = false;
            return Skip;
        }
        lastReused = false;
        return items.size() < kMaxItems ? Make : Full;
    }
};

}  // namespace sr
