/*
 * Fades a hint in on Start; when the bus enters the trigger, fades it out, removes the hint's
 * parent and disables the trigger so that this happens once.
 */
#include "game/driving/RightButton.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenAlpha.h"
#include "game/common/TagName.h"
#include "game/menus/Detection.h"

namespace sr {

SR_COMPONENT(RightButton);

void RightButton::Reflect(Fields& f) { f("_RightButton", _RightButton); }

void RightButton::Start() {
    m_Co = GetComponent<Collider2D>();
    if (!_RightButton) return;
    TweenAlpha::Begin(*_RightButton, 0.5f, 1);
    Ref<Entity> hint = _RightButton;
    // The callback holds its own Ref and tests it, as the hint may be gone when the answer comes.
    Detection::DetectionDeviceModel([hint] {
        if (hint) hint->transform().localPosition({-4, 2, 0});
    });
}

void RightButton::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    if (_RightButton) {
        TweenAlpha::Begin(*_RightButton, 1, 0);
        // The delay of 1 matches the fade, so the hint is not cut off while still visible.
        if (Entity* parent = _RightButton->parent()) Destroy(parent, 1);
    }
    if (m_Co) m_Co->enabled(false);
}

}  // namespace sr
