/*
 * Keeps an entity's active state in step with its parents and runs its components' hooks from it.
 * SetActive changes the entity's own flag, RefreshActive works out the effective one and carries
 * it down the tree, and Attach brings a new component to the state its entity is in. Awake comes
 * before the first OnEnable, and the awoken and live flags are set before each hook so that nested
 * calls see them.
 */
#include "engine/core/Entity.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace sr {

template <>
const char* detail::TypeNameOf<Entity>() {
    return typeid(Entity).name();
}

Entity::Entity(std::string n) : name(std::move(n)) {}

Entity::~Entity() = default;

Entity* Entity::Create(std::string name, Entity* parent) {
    return Scene::Get().CreateEntity(std::move(name), parent);
}

Entity* Entity::parent() const {
    Transform* p = m_transform.parent();
    return p ? &p->entity() : nullptr;
}

void Entity::DontDestroyOnLoad() {
    Entity* root = &m_transform.root().entity();
    root->m_persistent = true;
}

// Read from the current root, so a child moved under another root takes that root's answer.
bool Entity::persistent() const { return const_cast<Transform&>(m_transform).root().entity().m_persistent; }

void Entity::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Entity* p = parent();
    // A root has no parent to ask, so being in the scene stands in for an active parent.
    RefreshActive(p ? p->m_activeInHierarchy : m_inScene);
}

void Entity::RefreshActive(bool parentActive) {
    bool now = parentActive && m_activeSelf && !m_destroying;
    if (now != m_activeInHierarchy) {
        m_activeInHierarchy = now;
        Scene& scene = Scene::Get();
        scene.StructureChanged();
        // Index loop: a hook may add components to this entity.
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_destroyed) continue;
            if (now) {
                if (!c->m_awoken) {
                    c->m_awoken = true;
                    CallHook(*c, "Awake", [c] { c->Awake(); });
                    // Going on would enable components on an inactive entity; the nested refresh
                    // has already visited the children.
                    if (!m_activeInHierarchy) return;  // Awake deactivated us
                }
                if (c->m_enabled && !c->m_live) {
                    c->m_live = true;
                    scene.OnComponentLive(*c, true);
                    CallHook(*c, "OnEnable", [c] { c->OnEnable(); });
                }
            } else if (c->m_live) {
                c->m_live = false;
                scene.OnComponentLive(*c, false);
                CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
                // Comes after OnDisable, so it also covers what that hook started under this
                // component's id.
                Scheduler::StopOwned(c->Id());
            }
        }
    }
    // Children are visited even when nothing changed here; those already in step run no hooks.
    for (size_t i = 0; i < m_transform.children().size(); ++i)
        m_transform.children()[i]->entity().RefreshActive(m_activeInHierarchy);
}

Component* Entity::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_entity = this;
    Scene::Get().StructureChanged();
    m_components.push_back(std::move(c));
    if (m_activeInHierarchy) {
        raw->m_awoken = true;
        CallHook(*raw, "Awake", [raw] { raw->Awake(); });
        // Awake may have switched the entity off, destroyed the component or made it live through
        // a nested refresh, so each is tested again.
        if (raw->m_enabled && m_activeInHierarchy && !raw->m_destroyed && !raw->m_live) {
            raw->m_live = true;
            Scene::Get().OnComponentLive(*raw, true);
            CallHook(*raw, "OnEnable", [raw] { raw->OnEnable(); });
        }
    }
    return raw;
}

Component* Entity::AddComponentInstance(std::unique_ptr<Component> c, uint32_t hooks) {
    c->m_hooks = hooks;
    return Attach(std::move(c));
}

Component* Entity::AddComponent(std::string_view typeName) {
    const ComponentRegistry::Info* info = ComponentRegistry::Find(typeName);
    if (!info) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + name + "'");
        return nullptr;
    }
    auto c = info->create();
    c->m_hooks = info->hooks;
    return Attach(std::move(c));
}

Entity* Entity::FindChild(std::string_view path) const {
    Transform* t = m_transform.Find(path);
    return t ? &t->entity() : nullptr;
}

// Climbs while entities are placed parts: C under B under root A, with B and C marked, gives
// "A/B/C".
std::string EntityPath(const Entity& e) {
    if (!e.placedPart) return e.name;
    const Entity* p = e.parent();
    return p ? EntityPath(*p) + "/" + e.name : e.name;
}

}  // namespace sr
