/*
 * Keeps the table of component classes and implements enabling, routines and calls by method name.
 * Registration fills two maps, name to info and type to name, and a lookup by type goes through
 * both. A delayed call finds its method in a per-class table built from Reflect, then runs as a
 * scheduler routine whose tag carries the method's name, by which it is later cancelled or
 * queried.
 */
#include "engine/core/Component.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sr {

namespace {
struct RegistryData {
    std::map<std::string, ComponentRegistry::Info, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};
RegistryData& registry() {
    static RegistryData r;
    return r;
}

using MethodTable = std::map<std::string, std::function<void(Component&)>, std::less<>>;

// Collects the methods a class registers in Reflect; field visits are ignored.
class MethodCollector final : public MethodVisitor {
public:
    MethodTable& table;
    explicit MethodCollector(MethodTable& t) : table(t) {}
    void Method(std::string_view name, std::function<void(Component&)> fn) override {
        // emplace keeps the first function if a class registers the same name twice.
        table.emplace(std::string(name), std::move(fn));
    }
};

// The table is built from the first instance seen and shared by all of its exact class, so a
// registered function must act on the component passed to it, not on one it captured.
const MethodTable& MethodsOf(Component& c) {
    static std::unordered_map<std::type_index, MethodTable> cache;
    auto key = std::type_index(typeid(c));
    auto it = cache.find(key);
    if (it == cache.end()) {
        MethodTable t;
        MethodCollector collector(t);
        c.Reflect(collector);
        it = cache.emplace(key, std::move(t)).first;
    }
    return it->second;
}

// Parameters are taken by value so that they live in the coroutine's frame across its waits.
Routine InvokeLoop(Ref<Component> self, std::function<void(Component&)> fn, double next, float rate) {
    co_await WaitUntilGameTime{next};
    while (self) {
        // Catch up when the interval is shorter than a frame (repeat at the fixed step), but
        // a bounded number of times: a tiny rate must not stall the frame.
        constexpr int kMaxCatchUp = 64;
        // With next at 1.0, rate 0.25 and the time at 1.6, fn runs for 1.0, 1.25 and 1.5, then the
        // routine waits for 1.75. The small slack absorbs rounding; self is tested again because
        // fn may destroy the component.
        for (int calls = 0; self && Time::timeD() + 1e-9 >= next; ++calls) {
            if (calls == kMaxCatchUp) {
                next = Time::timeD() + rate;
                break;
            }
            fn(*self);
            if (rate <= 0) co_return;
            double after = next + rate;
            // A rate too small to move next at its magnitude would repeat the same moment, so it
            // is then counted from the present time.
            next = after > next ? after : Time::timeD() + rate;
        }
        co_await WaitUntilGameTime{next};
    }
}
}  // namespace

void ComponentRegistry::Register(Info info) {
    RegistryData& r = registry();
    r.names[info.type] = info.name;
    // The key is a copy of its own, since info is moved into the value, name included. Registering
    // a name again replaces the earlier Info.
    std::string name = info.name;
    r.byName.insert_or_assign(std::move(name), std::move(info));
}

const ComponentRegistry::Info* ComponentRegistry::Find(std::string_view name) {
    auto& m = registry().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

const ComponentRegistry::Info* ComponentRegistry::Find(std::type_index type) {
    auto& r = registry();
    auto it = r.names.find(type);
    return it == r.names.end() ? nullptr : Find(it->second);
}

std::vector<const ComponentRegistry::Info*> ComponentRegistry::All() {
    std::vector<const Info*> out;
    for (auto& [k, v] : registry().byName) out.push_back(&v);
    return out;
}

// Building the text may throw, which must not leave a noexcept function; what was put together by
// then is still reported.
void ReportHookFailure(const Component& c, const char* hook) noexcept {
    std::string where;
    try {
        where = std::string(c.TypeName()) + "." + hook;
        if (c.m_entity) where += " on '" + c.m_entity->name + "'";
    } catch (...) {
    }
    ReportFailure(where);
}

Transform& Component::transform() const { return m_entity->transform(); }

const std::vector<std::unique_ptr<Component>>& Component::Siblings() const { return m_entity->components(); }

std::string_view Component::TypeName() const {
    const auto* info = ComponentRegistry::Find(std::type_index(typeid(*this)));
    return info ? std::string_view(info->name) : std::string_view("Component");
}

void Component::enabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Without an active entity only the flag is kept. A loading document relies on this: it sets
    // the flag before the component has an entity.
    if (!m_entity || !m_entity->activeInHierarchy() || m_destroyed) return;
    if (on && !m_live) {
        // m_live changes before the scene is told and the hook runs, so a hook that switches the
        // component again sees the new state.
        m_live = true;
        Scene::Get().OnComponentLive(*this, true);
        CallHook(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!on && m_live) {
        m_live = false;
        Scene::Get().OnComponentLive(*this, false);
        CallHook(*this, "OnDisable", [this] { OnDisable(); });
    }
}

bool Component::isActiveAndEnabled() const { return m_live; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_entity || !m_entity->activeInHierarchy() || m_destroyed) {
        Log::Warning("Routine couldn't be started because the entity '" + (m_entity ? m_entity->name : std::string()) +
                     "' is inactive");
        return 0;
    }
    return Scheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Scheduler::Stop(handle); }
void Component::StopAllRoutines() { Scheduler::StopOwned(Id()); }

void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, 0); }

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    const MethodTable& t = MethodsOf(*this);
    auto it = t.find(method);
    if (it == t.end()) {
        Log::Warning("Trying to Invoke method: " + std::string(TypeName()) + "." + std::string(method) +
                     " couldn't be called.");
        return;
    }
    if (!m_entity->activeInHierarchy()) return;
    double next = Time::timeD() + std::max(0.f, delay);
    // The tag "invoke:<method>" is what CancelInvoke and IsInvoking search by.
    Scheduler::Start(this, InvokeLoop(Ref<Component>(this), it->second, next, rate), "invoke:" + std::string(method));
}

void Component::CancelInvoke() { Scheduler::StopTagged(Id(), "invoke:"); }
void Component::CancelInvoke(std::string_view method) {
    Scheduler::StopTagged(Id(), "invoke:" + std::string(method));
}
bool Component::IsInvoking(std::string_view method) const {
    return Scheduler::AnyTagged(Id(), "invoke:" + std::string(method));
}

bool Component::CallMethod(std::string_view method) {
    const MethodTable& t = MethodsOf(*this);
    auto it = t.find(method);
    if (it == t.end()) {
        Log::Warning("No method '" + std::string(method) + "' on " + std::string(TypeName()));
        return false;
    }
    it->second(*this);
    return true;
}

}  // namespace sr
