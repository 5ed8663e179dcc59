#include "engine/render/RenderIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"

namespace sr {

namespace {
// Wider boxes (backgrounds, long road pieces) are tested every time rather than filed.
constexpr float kWideCells = 8;
// Cells kept at most, so a box far out cannot grow the table without end: beyond, it is wide.
constexpr int32_t kMaxCells = 1 << 16;

bool SameBox(const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; }
bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y) && std::isfinite(b.max.z);
}
}  // namespace

RenderIndex& RenderIndex::Get() {
    static RenderIndex index;
    return index;
}

void RenderIndex::Add(Renderer& r) {
    if (r.indexPlace.filed) return;
    r.indexPlace.stillFrames = 0;
    r.indexPlace.lastTransform = 0;
    m_awake.Add(r);
}

void RenderIndex::Remove(Renderer& r) {
    Unfile(r);
    m_awake.Remove(r);
    m_seen.Remove(r);
}

void RenderIndex::Wake(Renderer& r) {
    if (r.registryIndex == SIZE_MAX) return;  // not registered: nothing to wake
    Unfile(r);
    r.indexPlace.stillFrames = 0;
    m_awake.Add(r);
}

void RenderIndex::TakeNotices() {
    if (m_notices.empty()) return;
    m_taken.swap(m_notices);
    for (ObjectId id : m_taken)
        // Only renderers watch for this list.
        if (auto* r = static_cast<Renderer*>(Object::Resolve(id)); r && r->indexPlace.filed) Wake(*r);
    m_taken.clear();
}

bool RenderIndex::File(Renderer& r) {
    Bounds box;
    if (!r.IndexBox(box, m_notices) || box.empty() || !Finite(box)) return false;
    r.transform().changeWatch().Add(r.Id(), m_notices);
    Renderer::IndexPlace& p = r.indexPlace;
    const float width = box.max.x - box.min.x;
    const float start = std::floor(box.min.x / kCellWidth);
    const bool far = std::fabs(start) >= float(kMaxCells / 2);
    const int32_t cell = far ? 0 : int32_t(start);
    if (far || width > kWideCells * kCellWidth) {
        p.wide = true;
        p.slot = uint32_t(m_wide.size());
        m_wide.push_back({&r, box});
    } else {
        if (m_cells.empty()) {
            m_firstCell = cell;
            m_cells.resize(1);
        } else if (cell < m_firstCell) {
            m_cells.insert(m_cells.begin(), size_t(m_firstCell - cell), Cell{});
            m_firstCell = cell;
        } else if (cell >= m_firstCell + int32_t(m_cells.size())) {
            m_cells.resize(size_t(cell - m_firstCell + 1));
        }
        Cell& c = m_cells[size_t(cell - m_firstCell)];
        p.wide = false;
        p.cell = cell;
        p.slot = uint32_t(c.items.size());
        c.items.push_back({&r, box});
        c.box.Encapsulate(box);
        m_extent.Encapsulate(box);
        m_widest = std::max(m_widest, width);
    }
    p.filed = true;
    ++m_filed;
    m_awake.Remove(r);
    return true;
}

void RenderIndex::Unfile(Renderer& r) {
    Renderer::IndexPlace& p = r.indexPlace;
    if (!p.filed) return;
    std::vector<Item>& items = p.wide ? m_wide : m_cells[size_t(p.cell - m_firstCell)].items;
    items[p.slot] = items.back();
    items[p.slot].r->indexPlace.slot = p.slot;
    items.pop_back();
    if (!p.wide && items.empty()) m_cells[size_t(p.cell - m_firstCell)].box = Bounds{};
    p.filed = false;
    p.cell = -1;
    --m_filed;
}

void RenderIndex::Settle(Renderer& r, const Bounds& box) {
    Renderer::IndexPlace& p = r.indexPlace;
    if (p.filed) {
        // What no watch tells (a filter given another mesh) shows here once a view is near.
        const Bounds& filedBox = (p.wide ? m_wide : m_cells[size_t(p.cell - m_firstCell)].items)[p.slot].box;
        if (!box.empty() && !(filedBox.Contains(box.min) && filedBox.Contains(box.max))) Wake(r);
        return;
    }
    const uint64_t version = r.transform().version();
    if (version != p.lastTransform || !SameBox(box, p.lastBox)) {
        p.lastTransform = version;
        p.lastBox = box;
        p.stillFrames = 0;
        return;
    }
    // A class that cannot be filed is tried again after as long.
    if (++p.stillFrames >= kStillPasses && !File(r)) p.stillFrames = 0;
}

void RenderIndex::Seen(Renderer& r, bool seen) {
    if (seen) m_seen.Add(r);
    else m_seen.Remove(r);
}

bool RenderIndex::Take(Renderer* r, std::vector<Renderer*>& out) const {
    if (!r || r->indexPlace.stamp == m_stamp) return false;
    r->indexPlace.stamp = m_stamp;
    out.push_back(r);
    return true;
}

void RenderIndex::Gather(std::span<const Camera::Frustum> views, std::vector<Renderer*>& out) {
    ++m_stamp;
    // Filing leaves holes in the awake list: closed here, once, rather than walked every frame.
    for (Renderer* r : m_awake.compacted()) Take(r, out);
    for (Renderer* r : m_seen.compacted()) Take(r, out);
    for (const Camera::Frustum& f : views) {
        for (const Item& it : m_wide)
            if (it.r->indexPlace.stamp != m_stamp && f.Sees(it.box)) Take(it.r, out);
        GatherCells(f, out);
    }
}

// The cells a view reaches: the x span of its volume, cut to the depths where filed boxes lie.
void RenderIndex::GatherCells(const Camera::Frustum& f, std::vector<Renderer*>& out) {
    if (m_filed == m_wide.size() || m_extent.empty() || !f.Sees(m_extent)) return;
    float nearest = 1e30f, farthest = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{i & 1 ? m_extent.max.x : m_extent.min.x, i & 2 ? m_extent.max.y : m_extent.min.y,
                     i & 4 ? m_extent.max.z : m_extent.min.z};
        const float z = f.view.MultiplyPoint3x4(c).z;
        nearest = std::min(nearest, z);
        farthest = std::max(farthest, z);
    }
    const float d0 = std::max(f.nearPlane, nearest), d1 = std::min(f.farPlane, farthest);
    if (d0 > d1) return;
    const Mat4 toWorld = f.view.Inverse();
    float x0 = 1e30f, x1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const float d = i & 4 ? d1 : d0;
        const float sx = i & 1 ? 1.f : -1.f, sy = i & 2 ? 1.f : -1.f;
        const float reach = f.orthographic ? 1.f : d;
        const Vec3 w = toWorld.MultiplyPoint3x4({sx * f.halfW * reach, sy * f.halfH * reach, d});
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
    }
    // A box is filed in the cell of its left edge: cells up to the widest box to the left reach in.
    const float lo = std::max(std::floor((x0 - m_widest) / kCellWidth), float(m_firstCell));
    const float hi = std::min(std::floor(x1 / kCellWidth), float(m_firstCell + int32_t(m_cells.size()) - 1));
    for (int32_t c = int32_t(lo); float(c) <= hi; ++c) {
        const Cell& cell = m_cells[size_t(c - m_firstCell)];
        if (cell.items.empty() || !f.Sees(cell.box)) continue;
        for (const Item& it : cell.items)
            if (it.r->indexPlace.stamp != m_stamp && f.Sees(it.box)) Take(it.r, out);
    }
}

}  // namespace sr
