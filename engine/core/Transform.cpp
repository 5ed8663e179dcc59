/*
 * Holds a node's local pose and derives its world pose on demand. The local setters end in
 * Invalidate, which marks the node and its descendants, and localToWorldMatrix rebuilds a marked
 * node's matrix when next asked. World setters convert their value through the parent, then go
 * through the local setters. SetParent and the sibling calls edit the child lists, whose order is
 * the sibling order.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace sr {

// Does not stop at a node that is already dirty: its count must still move and its watchers must
// still hear of this change.
void Transform::Invalidate() {
    m_dirty = true;
    ++m_version;
    m_changeWatch.Changed();
    for (Transform* c : m_children) c->Invalidate();
}

// Invalidate reaches every descendant, so a node's own count already moves with its parents'.
uint64_t Transform::version() const { return m_version; }

// Setting what is already there changes nothing: code that places things every frame (a
// parallax layer, an anchor, a body at rest) does not mark the subtree changed.
void Transform::localPosition(Vec3 p) {
    if (p == m_pos) return;
    m_pos = p;
    Invalidate();
}

// Compares the angles as given, not the rotation they make, so 0 and 360 count as different. The
// given angles are kept: 370 reads back as 370.
void Transform::localEulerAngles(Vec3 e) {
    if (e == m_euler) return;
    m_euler = e;
    m_rot = Quat::Euler(e);
    Invalidate();
}

void Transform::localRotation(const Quat& q) {
    // An exact compare: q and -q turn things alike but count as a change.
    if (q.x == m_rot.x && q.y == m_rot.y && q.z == m_rot.z && q.w == m_rot.w) return;
    m_rot = q;
    m_euler = q.EulerAngles();
    Invalidate();
}

void Transform::localScale(Vec3 s) {
    if (s == m_scale) return;
    m_scale = s;
    Invalidate();
}

// Climbs through the parents, rebuilding those that are dirty. Unscaled and unrotated, a parent at
// x 10 and a child at local x 1 give world x 11.
const Mat4& Transform::localToWorldMatrix() const {
    if (m_dirty) {
        Mat4 local = Mat4::TRS(m_pos, m_rot, m_scale);
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_world;
}

Vec3 Transform::position() const { return localToWorldMatrix().Translation(); }

void Transform::position(Vec3 p) {
    localPosition(m_parent ? m_parent->localToWorldMatrix().Inverse().MultiplyPoint3x4(p) : p);
}

// Composed from the quaternions up to the root at each call, so scale never enters into it.
Quat Transform::rotation() const { return m_parent ? m_parent->rotation() * m_rot : m_rot; }

// World is parent * local, so local is the parent's inverse * world.
void Transform::rotation(const Quat& q) { localRotation(m_parent ? m_parent->rotation().Inverse() * q : q); }

Vec3 Transform::lossyScale() const {
    return m_parent ? Vec3::Scale(m_parent->lossyScale(), m_scale) : m_scale;
}

void Transform::Rotate(Vec3 e) { localRotation(m_rot * Quat::Euler(e)); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this) return;
    for (Transform* p = parent; p; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    // Read before the links change: afterwards these would give the pose under the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (m_parent) m_parent->RemoveChild(*this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of 2 becomes local 3. An axis where the parent's scale is 0
        // cannot be divided and takes the world scale as it is.
        m_scale = {ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z};
        // Needed although the two setters below invalidate too: they return early when the local
        // values happen to stay the same, and the cached matrix would still be the old parent's.
        Invalidate();
        rotation(wr);
        position(wp);
    } else {
        Invalidate();
    }
    Scene::Get().Reparented(m_entity);
}

// Leaves the child's own m_parent alone; SetParent overwrites it next. A child not in the list is
// ignored.
void Transform::RemoveChild(Transform& child) {
    // Children usually go last first (a parent's tear-down): no search then.
    if (!m_children.empty() && m_children.back() == &child) {
        m_children.pop_back();
        return;
    }
    if (auto it = std::find(m_children.begin(), m_children.end(), &child); it != m_children.end()) m_children.erase(it);
}

// Takes the first child of the matching name at each step and never goes back: if the first "A"
// has no "B", "A/B" is null even when a second "A" has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->m_entity.name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Still at `this` means the path was empty, which finds nothing.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) {
        const auto& roots = Scene::Get().roots();
        auto it = std::find(roots.begin(), roots.end(), &m_entity);
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    auto& c = m_parent->m_children;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!m_parent) return;
    auto& c = m_parent->m_children;
    std::erase(c, this);
    // Clamped after the removal, so the index counts the other siblings: among 4 children, 99
    // becomes 3, the last place.
    i = std::clamp(i, 0, int(c.size()));
    c.insert(c.begin() + i, this);
}

// Relies on the clamp in SetSiblingIndex; a root stays where it is.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->m_parent)
        if (p == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

}  // namespace sr
