/*
 * Couples a target's active flag to the visibility of the range's own renderers. Start captures
 * the name and the parent, moves the range under the shared root and applies the first state; from
 * then on the two callbacks switch the target and rewrite the name.
 */
#include "game/common/VisibleRange.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace sr {

SR_COMPONENT(VisibleRange);

bool VisibleRange::Seen() const {
    for (Renderer* r : entity().GetComponents<Renderer>())
        if (r->isVisible()) return true;
    return false;
}

void VisibleRange::ShowName() { entity().name = (Seen() ? "( 0 0 )   " : "( -  - )   ") + m_StartName; }

void VisibleRange::Start() {
    m_StartName = entity().name;
    if (!VisibleRoot) VisibleRoot = Entity::Create("Visible Root");
    // Read before SetParent below, which would make the shared root the parent.
    if (_Target) _Target = entity().parent();
    if (!GetComponent<Renderer>())
        Log::Warning("VisibleRange '" + m_StartName + "' has no renderer, so its target stays off");
    transform().SetParent(&VisibleRoot->transform(), true);
    // A range already seen leaves its target as the designer set it.
    if (!Seen() && _Target) _Target->SetActive(false);
    ShowName();
    m_Started = true;
}

// Notifications before Start would act on the designer's target: Start reads the state itself.
void VisibleRange::OnBecameVisible() {
    if (!m_Started) return;
    if (_Target) _Target->SetActive(true);
    ShowName();
}

void VisibleRange::OnBecameInvisible() {
    if (!m_Started) return;
    if (_Target) _Target->SetActive(false);
    ShowName();
}

void VisibleRange::Reflect(Fields& f) {
    f("_Target", _Target);
    f.state("m_StartName", m_StartName);
}

}  // namespace sr
