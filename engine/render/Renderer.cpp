/*
 * Shared behaviour of drawn components: joining the render system, sorting layer lookup,
 * visibility hooks and a cached world box. Awake registers the renderer and the destructor takes
 * it out again. In between, visibility results arrive through SetVisible, while worldBounds
 * measures again when the transform version or the subclass's key differs from the stored pair.
 */
#include "engine/render/Renderer.h"

#include <map>
#include <set>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/RenderSystem.h"

namespace sr {

namespace {
std::map<std::string, int, std::less<>>& SortingLayers() {
    static std::map<std::string, int, std::less<>> layers{{"Default", 0}};
    return layers;
}
}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() { RenderSystem::Unregister(*this); }

void Renderer::DefineSortingLayer(std::string name, int value) { SortingLayers()[std::move(name)] = value; }

int Renderer::SortingLayerValue(std::string_view name) {
    auto& layers = SortingLayers();
    if (auto it = layers.find(name); it != layers.end()) return it->second;
    static std::set<std::string, std::less<>> warned;
    // insert reports true just for a name not seen before, so a renderer asking every frame logs
    // once.
    if (warned.insert(std::string(name)).second) Log::Warning("Unknown sorting layer '" + std::string(name) + "'");
    return 0;
}

int Renderer::sortingLayerValue() const { return SortingLayerValue(sortingLayerName); }

void Renderer::SetVisible(bool visible) {
    if (visible == m_visible) return;
    // Stored before the hooks run, so a handler reading isVisible sees the new state, and a nested
    // call with the same value returns at once.
    m_visible = visible;
    // Components may be added or removed by a handler: walk a snapshot of live ones.
    Scratch<Ref<Component>> targets;
    for (const auto& c : entity().components())
        if (!c->destroyed()) targets->emplace_back(c.get());
    for (auto& ref : *targets) {
        Component* c = ref.get();
        // An earlier handler may have destroyed or disabled this one since the snapshot was taken.
        if (!c || c->destroyed() || !c->enabled()) continue;
        if (visible)
            CallHook(*c, "OnBecameVisible", [c] { c->OnBecameVisible(); });
        else
            CallHook(*c, "OnBecameInvisible", [c] { c->OnBecameInvisible(); });
    }
}

const Bounds& Renderer::worldBounds() const {
    BoundsKey key;
    if (!GetBoundsKey(key)) {
        // 0 marks the cache as empty, so a later call that does get a key measures afresh.
        m_boundsTransform = 0;
        m_bounds = bounds();
        return m_bounds;
    }
    const uint64_t version = transform().version();
    if (m_boundsTransform != version || !(m_boundsKey == key)) {
        m_bounds = bounds();
        m_boundsKey = key;
        m_boundsTransform = version;
    }
    return m_bounds;
}

void Renderer::Reflect(Fields& f) {
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
    f("color", color);
    f("shader", shader);
    f.state("isVisible", m_visible);
}

void Renderer::Awake() { RenderSystem::Register(*this); }

void Renderer::BoxChanged() { RenderIndex::Get().Wake(*this); }

}  // namespace sr
