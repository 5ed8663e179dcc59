/*
 * Switches the entity's animator on and off with the renderer's visibility callbacks. Start finds
 * the animator and sets its first state; callbacks that arrive earlier change nothing.
 */
#include "game/common/AutoAnimatorEnable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace sr {

SR_COMPONENT(AutoAnimatorEnable);

void AutoAnimatorEnable::Start() {
    m_Animator = GetComponent<Animator>();
    m_Started = true;
    if (!m_Animator) {
        Log::Warning("AutoAnimatorEnable on '" + entity().name + "' finds no Animator");
        return;
    }
    // Off unless seen already (made mid-frame, after the visibility pass: no change would follow).
    Renderer* r = GetComponent<Renderer>();
    // An entity without a renderer gets its animator switched off.
    m_Animator->enabled(r && r->isVisible());
}

void AutoAnimatorEnable::OnBecameVisible() {
    // The animator may be missing, in which case Start has logged it and both callbacks do
    // nothing.
    if (m_Started && m_Animator) m_Animator->enabled(true);
}

void AutoAnimatorEnable::OnBecameInvisible() {
    if (m_Started && m_Animator) m_Animator->enabled(false);
}

void AutoAnimatorEnable::Reflect(Fields& f) { f.state("m_Animator", m_Animator); }

}  // namespace sr
