#pragma once
// ShapePoints: the outline of a chain, edge or polygon collider. It reads like a
// std::vector<Vec2> (always read-only: reading never counts as a change); it is changed by
// assigning it, push_back, clear, resize or edit(), and each of these moves its edit stamp, so
// the physics step notices a change by comparing one number instead of the whole outline: a road
// of thousands of points costs nothing while it lies still.
// @warning Do not keep the reference edit() returns across frames: later writes through it are
// not noticed (call edit() again, or Refresh() the collider).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class ShapePoints {
public:
    using value_type = Vec2;
    using const_iterator = const Vec2*;

    ShapePoints() = default;
    ShapePoints(std::initializer_list<Vec2> pts) : m_points(pts) {}
    ShapePoints(std::vector<Vec2> pts) : m_points(std::move(pts)) {}
    ShapePoints(const ShapePoints& o) : m_points(o.m_points), m_stamp(o.m_stamp + 1) {}
    ShapePoints& operator=(const ShapePoints& o) { return *this = o.m_points; }
    ShapePoints& operator=(std::vector<Vec2> pts) {
        m_points = std::move(pts);
        ++m_stamp;
        return *this;
    }
    ShapePoints& operator=(std::initializer_list<Vec2> pts) { return *this = std::vector<Vec2>(pts); }

    // --- reading ---
    size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    const Vec2* data() const { return m_points.data(); }
    const Vec2* begin() const { return m_points.data(); }
    const Vec2* end() const { return m_points.data() + m_points.size(); }
    const Vec2& operator[](size_t i) const { return m_points[i]; }
    const Vec2& front() const { return m_points.front(); }
    const Vec2& back() const { return m_points.back(); }
    const std::vector<Vec2>& list() const { return m_points; }
    operator const std::vector<Vec2>&() const { return m_points; }
    bool operator==(const ShapePoints& o) const { return m_points == o.m_points; }

    // --- changing: each moves the stamp ---
    void push_back(Vec2 p) { edit().push_back(p); }
    void clear() { edit().clear(); }
    void resize(size_t n) { edit().resize(n); }
    void reserve(size_t n) { m_points.reserve(n); }
    // The list itself, for edits in place (`chain->points.edit()[3].y = 2`); counts as a change.
    std::vector<Vec2>& edit() {
        ++m_stamp;
        return m_points;
    }

    // For Reflect: data may read the list or write it; only a write that changes it is a change.
    void Visit(Fields& f, std::string_view name) {
        std::vector<Vec2> copy = m_points;
        f(name, copy);
        if (copy != m_points) *this = std::move(copy);
    }

    // Moves on every change (and on copies): compare it with the stamp a shape was built from.
    uint64_t stamp() const { return m_stamp; }

private:
    std::vector<Vec2> m_points;
    uint64_t m_stamp = 1;
};

}  // namespace sr
