/*
 * Streams bubbles and plays a random pop when the bus enters the trigger, with a delayed callback
 * to stop the stream. Without `_Trigger` the prop just stays silent.
 */
#include "game/events/traffic/Ball.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(Ball);

void Ball::Reflect(Fields& f) {
    f("_Trigger", _Trigger);
    f("_Particles", _Particles);
    MgrAudio::Plays(f, {"bubbles_pop_1", "bubbles_pop_2"});
}

void Ball::Start() {
    if (_Particles) _Particles->emissionEnabled = false;
    if (!_Trigger) return;
    Collider2DEvent::Get(*_Trigger).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus)) return;
        if (_Particles) {
            _Particles->emissionEnabled = true;
            if (!_Particles->isPlaying()) _Particles->Play();
        }
        App::MgrAudio().RandomPlay({"bubbles_pop_1", "bubbles_pop_2"}, false);
        // Each hit restarts the full second. With hits at 0 and 0.6 s, the callback at 1.0 carries
        // 1 while the count is 2 and does nothing; the one at 1.6 stops the bubbles.
        int burst = ++m_burst;
        Ref<Ball> self(*this);
        App::MgrTool().YieldMethod(entity(), 1, [self, burst] {
            if (self && self->_Particles && self->m_burst == burst) self->_Particles->emissionEnabled = false;
        });
    });
}

}  // namespace sr
