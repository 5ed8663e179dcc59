#pragma once
// Multicast event: listeners are called in the order they were added. A listener may add or
// remove listeners (itself included) while the event is being raised; removals take effect at
// once, additions from the next raise.
#include <cstdint>
#include <functional>
#include <vector>

namespace sr {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Listener fn) {
        Handle h = ++m_next;
        m_slots.push_back({h, std::move(fn)});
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
            Listener fn = m_slots[i].fn;  // a copy: the listener may remove itself mid-call
            fn(args...);
        }
        if (--m_depth == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Slot {
        Handle handle;
        Listener fn;
    };
    void Compact() {
        std::erase_if(m_slots, [](const Slot& s) { return s.handle == 0; });
    }
    std::vector<Slot> m_slots;
    Handle m_next = 0;
    int m_depth = 0;
};

}  // namespace sr
