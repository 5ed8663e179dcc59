#pragma once
// Entity: a named node with a tag, a layer, an active flag, a Transform and components.
// Entities live in the Scene, which owns them; hold them across frames only as Ref<Entity>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace sr {

class Entity final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    // Creates an entity in the current scene (parent may be null).
    static Entity* Create(std::string name, Entity* parent = nullptr);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Entity* parent() const;
    // Marks a root entity (and so its children) to survive scene loads.
    void DontDestroyOnLoad();
    bool persistent() const;
    bool destroying() const { return m_destroying; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(std::string_view typeName);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Engine use (documents): attaches a component made from the registry.
    Component* AddComponentInstance(std::unique_ptr<Component> c, uint32_t hooks);

    // Entity lookup among children by name or "A/B" path.
    Entity* FindChild(std::string_view path) const;

    // Set by documents on every entity of a placed template but its root: such an entity is
    // known by its path from the placed root (see EntityPath).
    bool placedPart = false;

    explicit Entity(std::string n);
    ~Entity() override;

private:
    friend class Scene;
    friend class Component;
    Component* Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_persistent = false;
    bool m_destroying = false;
    bool m_inScene = false;
    size_t m_index = 0;             // in the scene's entity table
    size_t m_rootSlot = SIZE_MAX;   // in the scene's list of roots
};

template <class T>
T* Entity::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    c->m_hooks = ComponentHooks<T>();
    return static_cast<T*>(Attach(std::move(c)));
}

template <class T>
T* Entity::GetComponent() const {
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    return out;
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : m_transform.children())
        if (T* t = ch->entity().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* ch : m_transform.children())
        for (T* t : ch->entity().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Entity::GetComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent())
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

// The name automation (traces, watches, screen views) gives an entity: its own name, or for
// a part of a placed template the path from the placed root, "Station2/StopPos" (nested
// placements give longer paths).
std::string EntityPath(const Entity& e);

}  // namespace sr
