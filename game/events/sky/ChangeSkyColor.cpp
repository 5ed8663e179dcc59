/*
 * Shows or hides a sky overlay according to the side on which the bus crosses a trigger. Start
 * sends both trigger events to Fade, which compares x positions at that moment, so a bus that
 * turns back inside the trigger still ends with the right sky.
 */
#include "game/events/sky/ChangeSkyColor.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenAlpha.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"

namespace sr {

SR_COMPONENT(ChangeSkyColor);

void ChangeSkyColor::Reflect(Fields& f) { f("_Sky", _Sky); }

void ChangeSkyColor::Start() {
    auto& relay = Collider2DEvent::Get(entity());
    relay.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { Fade(o, true); });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { Fade(o, false); });
}

void ChangeSkyColor::Fade(Collider2D& other, bool entering) {
    if (!_Sky || !other.entity().CompareTag(TagName::_Bus)) return;
    const bool left = other.entity().transform().position().x - transform().position().x < 0;
    // Coming in from the left it shows; leaving to the left it hides.
    TweenAlpha::Begin(*_Sky, 1, entering == left ? 1.f : 0.f);
}

}  // namespace sr
