#include "engine/core/Object.h"

#include <vector>

namespace sr {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // index 0 stays empty: it means "none"
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back({});
        // The free list never outgrows the table: sized with it, tearing a scene down
        // allocates nothing (a growing list mid-teardown made the allocator sweep its bins).
        if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    }
    t.slots[index].object = this;
    m_id = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[m_id.index];
    s.object = nullptr;
    // Outdates every id already handed out for this slot before the next object reuses it.
    ++s.generation;
    t.free.push_back(m_id.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (!id.index) return nullptr;
    Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return table().live; }

}  // namespace sr
