#pragma once
// Multicast event: listeners are called in the order they were added. A listener may add or
// remove listeners (itself included) while the event is being raised; removals take effect at
// once, additions from the next raise. A listener added with an owner is dropped once its owner
// is destroyed, so a component's lambda never runs after the component is gone.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace sr {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Listener fn) {
        Handle h = ++m_next;
        m_slots.push_back({h, std::move(fn), {}});
        return h;
    }
    Handle Add(const Object& owner, Listener fn) {
        Handle h = ++m_next;
        m_slots.push_back({h, std::move(fn), owner.Id()});
        return h;
    }
    void Remove(Handle h) {
        for (auto& s : m_slots)
            if (s.handle == h) s.handle = 0;
        if (m_depth == 0) Compact();
    }
    void Clear() {
        for (auto& s : m_slots) s.handle = 0;
        if (m_depth == 0) Compact();
    }
    bool Empty() const {
        for (auto& s : m_slots)
            if (s.handle) return false;
        return true;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : m_slots) n += s.handle != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++m_depth;
        size_t n = m_slots.size();
        for (size_t i = 0; i < n; ++i) {
            if (!m_slots[i].handle) continue;
            if (m_slots[i].owner && !Object::Resolve(m_slots[i].owner)) {
                m_slots[i].handle = 0;
                continue;
            }
            Listener fn = m_slots[i].fn;  // a copy: the listener may remove itself mid-call
            try {
                fn(args...);
            } catch (...) {
                ReportFailure("Event listener");
            }
        }
        if (--m_depth == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Slot {
        Handle handle;
        Listener fn;
        ObjectId owner;  // none: lives until removed
    };
    void Compact() {
        std::erase_if(m_slots, [](const Slot& s) { return s.handle == 0; });
    }
    std::vector<Slot> m_slots;
    Handle m_next = 0;
    int m_depth = 0;
};

}  // namespace sr
