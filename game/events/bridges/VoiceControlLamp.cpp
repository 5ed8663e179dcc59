/*
 * Turns `_Light` on from a trigger contact and off from the light's own invisibility event; its
 * active flag is the only state kept.
 */
#include "game/events/bridges/VoiceControlLamp.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(VoiceControlLamp);

void VoiceControlLamp::Reflect(Fields& f) { f("_Light", _Light); }

void VoiceControlLamp::Start() {
    if (!_Light) return;
    Ref<Entity> light = _Light;
    VisibleEvent::Get(*_Light).Event_BecameInvisible.Add(*this, [light] {
        if (light) light->SetActive(false);
    });
}

void VoiceControlLamp::OnTriggerEnter2D(Collider2D& other) {
    // A light already on ignores the bus, so the ding is not repeated until it has gone out.
    if (!other.entity().CompareTag(TagName::_Bus) || !_Light || _Light->activeSelf()) return;
    App::MgrAudio().MultPlay("bridge_light", 1, 1);
    _Light->SetActive(true);
}

}  // namespace sr
