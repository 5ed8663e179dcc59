#pragma once
// RenderIndex: where the renderers stand, so a frame asks only those a camera may see rather
// than every renderer of the level. A renderer found unchanged for a while is filed by its box
// in cells along x (the road) and not asked again until it may be seen, or until a watch on its
// transform (or whatever else its box follows, Renderer::IndexBox) says it changed; the rest are
// awake and asked every frame. What a frame visits is then the awake ones, the ones seen last,
// and the filed ones in the cells a view reaches: it follows the screen, not the road's length.
// Boxes much wider than a cell are kept apart and tested every time.
//
// Process-wide like the registry it serves (RenderSystem); main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/SlotList.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace sr {

class RenderIndex {
public:
    static RenderIndex& Get();

    void Add(Renderer& r);     // registered: awake
    void Remove(Renderer& r);  // unregistered
    // Its box may have changed: awake again.
    void Wake(Renderer& r);
    // Wakes the filed renderers whose watched things changed since the last call.
    void TakeNotices();
    // Appends to `out`, once each, every renderer the views may see: the awake, the ones seen
    // in the last visibility pass and the filed ones whose box a view reaches.
    void Gather(std::span<const Camera::Frustum> views, std::vector<Renderer*>& out);
    // For each renderer the visibility pass visits, with its box: an awake one that has stood
    // still long enough is filed, a filed one whose box left its filed box is woken.
    void Settle(Renderer& r, const Bounds& box);
    // The visibility pass's verdict, kept so a renderer seen is visited until it is not.
    void Seen(Renderer& r, bool seen);

    bool filed(const Renderer& r) const { return r.indexPlace.filed; }
    size_t filedCount() const { return m_filed; }

    // Passes a renderer must be found unchanged in before it is filed.
    static constexpr uint32_t kStillPasses = 15;
    static constexpr float kCellWidth = 4;  // world units

private:
    struct Item {
        Renderer* r;
        Bounds box;
    };
    struct Cell {
        std::vector<Item> items;
        Bounds box;  // holds every item's (not shrunk as they leave)
    };
    bool File(Renderer& r);
    void Unfile(Renderer& r);
    void GatherCells(const Camera::Frustum& f, std::vector<Renderer*>& out);
    bool Take(Renderer* r, std::vector<Renderer*>& out) const;

    SlotList<Renderer, &Renderer::awakeSlot> m_awake;
    SlotList<Renderer, &Renderer::seenSlot> m_seen;
    std::vector<Cell> m_cells;  // cell number m_firstCell + i
    int32_t m_firstCell = 0;
    std::vector<Item> m_wide;
    Bounds m_extent;           // every filed box in the cells
    float m_widest = 0;        // the widest box in the cells
    size_t m_filed = 0;
    uint64_t m_stamp = 0;
    std::vector<ObjectId> m_notices, m_taken;
};

}  // namespace sr
