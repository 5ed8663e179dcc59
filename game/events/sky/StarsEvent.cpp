/*
 * Repeats a flash, a sideways push or both on a background star. Start schedules Turn, which
 * decides by visibility and by the count in m whether Event runs or the alpha tween is switched
 * off.
 */
#include "game/events/sky/StarsEvent.h"

#include "engine/core/Entity.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAlpha.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(StarsEvent);

void StarsEvent::Reflect(Fields& f) {
    f("_Type", _Type);
    f("_AddForce", _AddForce);
    f("_StarsTA", _StarsTA);
    f.state("m", m);
}

void StarsEvent::Start() {
    Ref<StarsEvent> self(*this);
    App::MgrTool().RandomMethod(&entity(), [self] { if (self) self->Turn(); }, 10, 10);
}

bool StarsEvent::Visible() const {
    auto* r = GetComponent<Renderer>();
    return r && r->isVisible();
}

void StarsEvent::Turn() {
    // Turns in view count too: a star seen on its first two turns has used up its unseen ones.
    if (Visible() || m < 2) {
        ++m;
        Event();
    } else if (_StarsTA) {
        _StarsTA->enabled(false);
    }
}

void StarsEvent::Event() {
    const bool flash = _Type == Type::Flashing || _Type == Type::FlashingAndShaking;
    const bool shake = _Type == Type::Shaking || _Type == Type::FlashingAndShaking;
    if (flash && _StarsTA) _StarsTA->enabled(true);
    if (shake) {
        // Zero is excluded because it would cancel the push. A draw of -1 with _AddForce at 1000
        // pushes with 1000 toward -x.
        const int k = MgrTool::RandomExcept(-1, 2, 0);
        if (auto* body = GetComponent<Rigidbody2D>()) body->AddForce({float(k) * _AddForce, 0});
    }
}

}  // namespace sr
