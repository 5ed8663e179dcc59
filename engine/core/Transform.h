#pragma once
// Position, rotation (Euler degrees) and scale of an entity relative to its parent, with the
// ordered list of children. World matrices are cached and invalidated down the tree.
#include <string_view>
#include <vector>

#include "engine/core/ChangeWatch.h"
#include "engine/core/Math.h"

namespace sr {

class Entity;

class Transform {
public:
    explicit Transform(Entity& owner) : m_entity(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity& entity() const { return m_entity; }

    Vec3 localPosition() const { return m_pos; }
    void localPosition(Vec3 p);
    Vec3 localEulerAngles() const { return m_euler; }
    void localEulerAngles(Vec3 e);
    Quat localRotation() const { return m_rot; }
    void localRotation(const Quat& q);
    Vec3 localScale() const { return m_scale; }
    void localScale(Vec3 s);

    Vec3 position() const;
    void position(Vec3 p);
    Quat rotation() const;
    void rotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void eulerAngles(Vec3 e) { rotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    void Translate(Vec3 delta) { position(position() + delta); }  // world space
    void Rotate(Vec3 eulerDelta);                                  // local axes, degrees

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

    Transform* parent() const { return m_parent; }
    // worldPositionStays keeps the world pose (as when a designer drags an entity in a tree).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    Transform* GetChild(int i) const { return m_children.at(size_t(i)); }
    // A child by name, or a path "A/B/C" through children.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    // Bumped on every change of this or any parent's pose: renderers and bodies compare it.
    uint64_t version() const;
    // Tells its watchers of the next such change.
    ChangeWatch& changeWatch() const { return m_changeWatch; }

private:
    friend class Scene;
    void Invalidate();
    void RemoveChild(Transform& child);
    Entity& m_entity;
    Vec3 m_pos{}, m_euler{}, m_scale{1, 1, 1};
    Quat m_rot{};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Mat4 m_world;
    mutable bool m_dirty = true;
    mutable uint64_t m_version = 1;
    mutable ChangeWatch m_changeWatch;
};

}  // namespace sr
