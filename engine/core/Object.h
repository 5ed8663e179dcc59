#pragma once
// Object: what entities and components have in common, a slot in a table of live objects
// with a generation. Ref<T> holds a slot and a generation, never a pointer, so it reads as
// empty once its target is destroyed: the "if it still exists" of game code is `if (ref)`.
//
// Following an empty Ref (-> or *) throws MissingReference in every build. The engine catches
// it at each hook, listener and routine, logs it with the component's name and goes on, so a
// stale reference costs the one call that made it, never memory the scene has freed.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace sr {

struct ObjectId {
    uint32_t index = 0;       // 0: none
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    explicit constexpr operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    ObjectId Id() const { return m_id; }
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId m_id;
};

class MissingReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
[[noreturn]] void ThrowMissingReference();

// Engine use: called from a catch block around a hook, listener or routine step; logs the
// exception in flight as an error naming `where` (a component type and hook) and returns.
void ReportFailure(std::string_view where) noexcept;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_id(p ? p->Id() : ObjectId{}) {}
    Ref(T& p) : m_id(p.Id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : m_id(o.id()) {}

    T* get() const {
        Object* o = Object::Resolve(m_id);
        // The slot's generation guards reuse; the type was checked when the ref was made.
        return static_cast<T*>(o);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) ThrowMissingReference();
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return m_id == o.m_id; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { m_id = {}; }
    ObjectId id() const { return m_id; }
    // Low level: used by loaders after checking the target's type.
    static Ref FromId(ObjectId id) { Ref r; r.m_id = id; return r; }

private:
    ObjectId m_id;
};

// A checked down-cast of a weak reference (empty when the target is not a U).
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace sr

template <class T>
struct std::hash<sr::Ref<T>> {
    size_t operator()(const sr::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.id().index) << 32) | r.id().generation);
    }
};
