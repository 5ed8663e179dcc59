/*
 * Calls a named handler on an entity's components by running each one's Reflect with a visitor
 * that keeps the matching callback. Targets are gathered first, then looked up and called one by
 * one. Lookup is repeated for every event; the only state kept between calls is the set of misses
 * already warned about.
 */
#include "engine/anim/AnimationEvents.h"

#include <set>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace sr {

namespace {
// Walks a component's reflection looking only at methods.
class MethodFinder final : public MethodVisitor {
public:
    // Keeps a view, so the name must outlive the finder.
    explicit MethodFinder(std::string_view name) : m_name(name) {}
    std::function<void(Component&)> plain;
    std::function<void(Component&, const std::string&)> withText;

    void Method(std::string_view name, std::function<void(Component&)> fn) override {
        // If a name is registered twice, the later one wins.
        if (name == m_name) plain = std::move(fn);
    }
    void MethodWithText(std::string_view name, std::function<void(Component&, const std::string&)> fn) override {
        if (name == m_name) withText = std::move(fn);
    }

private:
    std::string_view m_name;
};
}  // namespace

int SendAnimationEvent(Entity& entity, std::string_view method, std::string_view text) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : entity.components())
        if (!c->destroyed()) targets.emplace_back(c.get());
    int called = 0;
    std::string arg(text);
    // A handler may add or destroy components; the weak references keep the walk safe.
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c || c->destroyed()) continue;
        MethodFinder finder(method);
        c->Reflect(finder);
        // A handler that takes text is preferred; a component is called at most once per event.
        if (finder.withText) {
            finder.withText(*c, arg);
            ++called;
        } else if (finder.plain) {
            finder.plain(*c);
            ++called;
        }
    }
    if (called == 0) {
        static std::set<std::string> reported;
        std::string key = entity.name + "/" + std::string(method);
        // insert reports whether the key is new, so entities sharing a name share one warning.
        if (reported.insert(key).second)
            Log::Warning("Animation event \"" + std::string(method) + "\" on \"" + entity.name +
                         "\": no component handles it");
    }
    return called;
}

}  // namespace sr
