/*
 * Finds a renderer's clip by climbing from its own transform towards the root, skipped while the
 * live count is zero.
 */
#include "engine/render/ShapeClip.h"

#include "engine/core/Entity.h"
#include "engine/render/Renderer.h"

namespace sr {

SR_COMPONENT(ShapeClip);

int ShapeClip::s_live = 0;

void ShapeClip::Reflect(Fields& f) {
    f("points", points);
    f("fromOrder", fromOrder);
    f("belowOrder", belowOrder);
}

void ShapeClip::Awake() {
    // m_counted keeps a repeated Awake from counting twice.
    if (!m_counted) ++s_live;
    m_counted = true;
}

void ShapeClip::OnDestroy() {
    if (m_counted) --s_live;
    m_counted = false;
}

const ShapeClip* ShapeClip::For(const Renderer& r) {
    if (s_live <= 0) return nullptr;
    // The first clip met ends the climb, even when it is disabled or does not apply.
    for (const Transform* t = &r.transform(); t; t = t->parent())
        if (const ShapeClip* c = t->entity().GetComponent<ShapeClip>())
            return c->isActiveAndEnabled() && c->points.size() >= 3 && c->Applies(r.sortingOrder) ? c : nullptr;
    return nullptr;
}

}  // namespace sr
