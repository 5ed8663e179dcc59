#pragma once
// ShapeClip: renderers beneath this entity (itself included) whose sorting order lies in
// [fromOrder, belowOrder) are cut to a convex outline in this entity's own space, so what sits
// inside something (a rider in a vehicle, seen through its windows) never shows past the
// thing's outline, however it turns. Renderers drawn outside that range (the thing's own
// pictures, or a rider lifted out and drawn on top) are left whole. The nearest entity with a
// ShapeClip above a renderer is the one that counts; several ShapeClips on it cut to their
// union (outlines side by side, for a shape that is not convex).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Renderer;

class ShapeClip : public Component {
public:
    // The outline's corners in order (either way round), in this entity's local units; it must
    // be convex. Fewer than three: nothing is cut.
    std::vector<Vec2> points;
    int32_t fromOrder = std::numeric_limits<int32_t>::min();
    int32_t belowOrder = std::numeric_limits<int32_t>::max();

    bool Applies(int32_t order) const { return order >= fromOrder && order < belowOrder; }
    // The clip a renderer is drawn with; null for almost every renderer.
    static const ShapeClip* For(const Renderer& r);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    static int s_live;  // none alive: no renderer looks for one
    bool m_counted = false;
};

}  // namespace sr
