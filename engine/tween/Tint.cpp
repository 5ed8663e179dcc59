/*
 * Reads and writes the colour of the renderer that GetComponent finds on an entity, reporting
 * whether there was one.
 */
#include "engine/tween/Tint.h"

#include "engine/core/Entity.h"
#include "engine/render/Renderer.h"

namespace sr {

bool ReadTint(const Entity& e, Color& out) {
    Renderer* r = e.GetComponent<Renderer>();
    if (!r) return false;
    out = r->color;
    return true;
}

bool WriteTint(Entity& e, const Color& c) {
    Renderer* r = e.GetComponent<Renderer>();
    if (!r) return false;
    r->color = c;
    return true;
}

}  // namespace sr
