#pragma once
// SlotList: an ordered list of pointers that adds and removes in constant time. Each item
// remembers its place in a size_t member (SIZE_MAX while it is not listed); removing leaves a
// hole that is closed later, order kept, so tearing down a big scene is linear rather than a
// search and a shift per item.
//
//   SlotList<Renderer, &Renderer::registryIndex> renderers;
//   renderers.Add(r);  renderers.Remove(r);
//   for (Renderer* r : renderers.items()) if (r) ...   // holes read as null
//   const auto& dense = renderers.compacted();          // no holes (closes them now)
//
// Holes are closed by compacted(), and by Add once they are over half of the list. A walk by
// index that may add or remove items on the way holds a Walk: nothing moves until the last
// walk ends, removed items read as null, and compacted() may then return holes too.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sr {

template <class T, size_t T::*Slot>
class SlotList {
public:
    bool Contains(const T& item) const { return item.*Slot != SIZE_MAX; }
    struct Walk {
        explicit Walk(SlotList& l) : list(l) { ++list.m_walks; }
        ~Walk() {
            if (--list.m_walks == 0) list.TrimTail();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        SlotList& list;
    };

    void Add(T& item) {
        if (Contains(item)) return;
        if (m_walks == 0 && m_holes > 32 && m_holes * 2 > m_items.size()) Compact();
        item.*Slot = m_items.size();
        m_items.push_back(&item);
    }
    void Remove(T& item) {
        const size_t i = item.*Slot;
        if (i == SIZE_MAX) return;
        item.*Slot = SIZE_MAX;
        m_items[i] = nullptr;
        ++m_holes;
        // Trailing holes go at once, so back() and empty() stay cheap.
        if (i + 1 == m_items.size()) TrimTail();
    }
    // With holes (null), in the order items were added.
    const std::vector<T*>& items() const { return m_items; }
    const std::vector<T*>& compacted() {
        if (m_holes && m_walks == 0) Compact();
        return m_items;
    }
    size_t size() const { return m_items.size() - m_holes; }
    bool empty() const { return m_items.empty(); }
    T* back() const { return m_items.empty() ? nullptr : m_items.back(); }
    void TrimTail() {
        if (m_walks) return;
        while (!m_items.empty() && !m_items.back()) {
            m_items.pop_back();
            --m_holes;
        }
    }
    void Compact() {
        if (m_walks) return;
        size_t w = 0;
        for (T* t : m_items) {
            if (!t) continue;
            t->*Slot = w;
            m_items[w++] = t;
        }
        m_items.resize(w);
        m_holes = 0;
    }

private:
    std::vector<T*> m_items;
    size_t m_holes = 0;
    int m_walks = 0;
};

}  // namespace sr
