#pragma once
// Component: behaviour attached to an entity. The engine calls its hooks only while it is
// enabled and its entity active in the hierarchy, in this order:
//
//   construction  fields applied (document or template copy), then references resolved once
//                 the whole document exists
//   Awake         once, when the entity first becomes active
//   OnEnable      each time it becomes enabled and active
//   Start         once, before its first FixedUpdate/Update (the next frame if made mid-frame)
//   FixedUpdate   each fixed step (0.02 s of game time), then physics, then contact hooks
//   Update        each frame, then routines and delayed calls
//   LateUpdate    each frame, after every Update
//   OnBecameVisible / OnBecameInvisible   from the renderers, after LateUpdate
//   OnGUI         the debug console's pass
//   OnDisable     each time it stops being enabled and active
//   OnDestroy     once, at the end of the frame it was destroyed in (children first)
//
// Ticking is opt-in: a component is on the scene's update lists only for the hooks its class
// overrides. Override hooks as public members. Register every concrete class by name with
// SR_COMPONENT(Type) in its .cpp file so documents can create it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace sr {

class Entity;
class Transform;
class Fields;
class Routine;
class Collider2D;
struct Collision2D;

enum ComponentHook : uint32_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookGUI = 8,
    kHookContacts2D = 16,  // any collision or trigger hook: physics skips the rest
};

using RoutineHandle = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Entity& entity() const { return *m_entity; }
    Transform& transform() const;
    std::string_view TypeName() const;

    bool enabled() const { return m_enabled; }
    void enabled(bool on);
    bool isActiveAndEnabled() const;

    // The first live component of type T on this entity (Entity::GetComponent without Entity.h).
    template <class T>
    T* GetComponent() const;

    // --- hooks (override as public) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnGUI() {}
    // Designer fields, state and methods by name.
    virtual void Reflect(Fields&) {}

    // --- routines: owned by this component, they end with its entity's deactivation or
    // destruction, or on StopAllRoutines() ---
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- delayed and repeating calls of a method registered in Reflect, on game time ---
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    // Calls a method registered in Reflect now; false (and a warning) if there is none.
    bool CallMethod(std::string_view method);

    bool destroyed() const { return m_destroyed; }
    // The ComponentHook bits of the hooks this component's class overrides.
    uint32_t hooks() const { return m_hooks; }

private:
    const std::vector<std::unique_ptr<Component>>& Siblings() const;
    friend class Entity;
    friend class Scene;
    friend void ReportHookFailure(const Component& c, const char* hook) noexcept;
    template <class T>
    friend constexpr uint32_t ComponentHooks();
    Entity* m_entity = nullptr;
    uint32_t m_hooks = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;  // OnEnable called and OnDisable not yet
    bool m_destroyed = false;
    int32_t m_startSlot = -1;              // index in the scene's pending-start list
    int32_t m_slot[4] = {-1, -1, -1, -1};  // index in the scene's hook lists
};

template <class T>
constexpr uint32_t ComponentHooks() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kHookGUI;
    using Col = void (Component::*)(const Collision2D&);
    using Trig = void (Component::*)(Collider2D&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), Col> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay2D), Col> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit2D), Col> ||
                  !std::is_same_v<decltype(&T::OnTriggerEnter2D), Trig> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay2D), Trig> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit2D), Trig>)
        m |= kHookContacts2D;
    return m;
}

// The table of component classes by the names documents use.
class ComponentRegistry {
public:
    struct Info {
        std::string name;
        std::type_index type;
        std::unique_ptr<Component> (*create)();
        uint32_t hooks;
    };
    template <class T>
    static bool Add(std::string_view name) {
        Register(Info{std::string(name), std::type_index(typeid(T)),
                      []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                      ComponentHooks<T>()});
        return true;
    }
    static void Register(Info info);
    static const Info* Find(std::string_view name);
    static const Info* Find(std::type_index type);
    static std::vector<const Info*> All();
};

// Engine use: calls one hook of `c`. What it throws (a stale Ref followed, any exception) is
// logged as "<Type>.<hook> failed: ..." and the caller goes on with the next component.
void ReportHookFailure(const Component& c, const char* hook) noexcept;
template <class F>
void CallHook(Component& c, const char* hook, F&& f) noexcept {
    try {
        f();
    } catch (...) {
        ReportHookFailure(c, hook);
    }
}

#define SR_CONCAT_INNER(a, b) a##b
#define SR_CONCAT(a, b) SR_CONCAT_INNER(a, b)
// SR_COMPONENT(Bus) or, for nested classes, SR_COMPONENT_NAMED(TestConsole::MyDebug, "TestConsole.MyDebug")
#define SR_COMPONENT_NAMED(T, NAME) \
    [[maybe_unused]] static const bool SR_CONCAT(sr_component_registered_, __COUNTER__) = ::sr::ComponentRegistry::Add<T>(NAME)
#define SR_COMPONENT(T) SR_COMPONENT_NAMED(T, #T)

}  // namespace sr

namespace sr {
template <class T>
T* Component::GetComponent() const {
    if (!m_entity) return nullptr;
    for (const auto& c : Siblings())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
    return nullptr;
}
}  // namespace sr
