#pragma once
// Multicast event: listeners are called in the order they were added. A listener may add or
// remove listeners (itself included) while the event is being raised; removals take effect at
// once, additions from the next raise.
//
// Every listener has an owner that ends it:
//   relay.Event_BecameVisible.Add(*this, [this] { ... });   // dropped once *this is destroyed
//   m_log = Log::OnMessage().Connect([this](...) { ... });  // a Connection: removed when it goes
// Add(owner, fn) is the usual form. Code that is not an entity or component (an engine
// system, a test fixture) keeps the Connection that Connect returns; destroying or resetting
// it removes the listener, and it is safe to outlive the event.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace sr {

// A listener added with Connect: removes it when destroyed (or on Disconnect).
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(Connection&& o) noexcept : m_link(std::move(o.m_link)), m_handle(std::exchange(o.m_handle, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            m_link = std::move(o.m_link);
            m_handle = std::exchange(o.m_handle, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (m_link && m_link->event) m_link->remove(m_link->event, m_handle);
        m_link.reset();
        m_handle = 0;
    }
    bool connected() const { return m_link && m_link->event && m_handle; }
    uint64_t handle() const { return m_handle; }

    // Engine use: what ties a connection to its event (cleared when the event goes).
    struct Link {
        void* event;
        void (*remove)(void* event, uint64_t handle);
    };
    Connection(std::shared_ptr<Link> link, uint64_t handle) : m_link(std::move(link)), m_handle(handle) {}

private:
    std::shared_ptr<Link> m_link;
    uint64_t m_handle = 0;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (m_link) m_link->event = nullptr;
    }

    // Called until `owner` is destroyed, or until Remove(handle).
    Handle Add(const Object& owner, Listener fn) {
        Handle h = ++m_next;
        m_slots.push_back({h, std::make_shared<const Listener>(std::move(fn)), owner.Id()});
        return h;
    }
    // Called until the returned Connection is destroyed or disconnected.
    Connection Connect(Listener fn) {
        Handle h = ++m_next;
        m_slots.push_back({h, std::make_shared<const Listener>(std::move(fn)), {}});
        if (!m_link)
            m_link = std::make_shared<Connection::Link>(Connection::Link{
                this, [](void* e, uint64_t handle) { static_cast<Event*>(e)->Remove(handle); }});
        return Connection(m_link, h);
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
            // The listener stays where it is while it runs: a listener added meanwhile may move
            // the slots, and one removed (itself too) is only dropped once the outermost raise ends.
            const Listener* fn = m_slots[i].fn.get();
            try {
                (*fn)(args...);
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
        std::shared_ptr<const Listener> fn;  // held apart, so a raise calls it without a copy
        ObjectId owner;  // none: a Connection holds it
    };
    void Compact() {
        std::erase_if(m_slots, [](const Slot& s) { return s.handle == 0; });
    }
    std::vector<Slot> m_slots;
    Handle m_next = 0;
    int m_depth = 0;
    std::shared_ptr<Connection::Link> m_link;  // made by the first Connect
};

}  // namespace sr
