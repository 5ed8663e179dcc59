// The bus's motion and sound transition tables: what each state does on entry.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/CameraFollow.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr {

namespace {

// Seats with no platform or no dinosaur in them are skipped, so a half-empty bus is fine here.
void SeatedDinos(const std::vector<Ref<Platform>>& seats, Dino::DinoState state) {
    for (auto& s : seats)
        if (s && s->_Dino) s->_Dino->_DinoState(state);
}

}  // namespace

// Touches the wheel bodies only; the main body's damping is set separately by the states that need
// it. Passing false for freezeRotation matters as much as the drags: Brake and Standing lock the
// wheels, and Idle, driving and AutoPilot must release them or the bus could not roll.
void Bus::SetWheels(float angularDrag, float drag, bool freezeRotation) {
    for (auto& w : _Wheels) {
        auto* rb = w ? w->GetComponent<Rigidbody2D>() : nullptr;
        if (!rb) continue;
        rb->angularDrag(angularDrag);
        rb->drag(drag);
        rb->freezeRotation(freezeRotation);
    }
}

// A burst still playing is left to finish rather than started again.
void Bus::PlaySmokeBursts() {
    for (auto& ps : _SmokePS)
        if (ps && !ps->isPlaying()) ps->Play();
}

// Entry actions run first and m_BusState is written after the switch, so whatever they call still
// reads the old state. The hold below refuses Standing to Forword, but lets Standing to AutoPilot
// or AutoPilot to Standing through.
void Bus::_BusState(BusState v) {
    if (v == m_BusState) return;
    // A stop holds until its owner lets go through LostController (or RingBridge).
    if ((m_BusState == BusState::Standing || m_BusState == BusState::AutoPilot) &&
        (v == BusState::Idle || v == BusState::Forword || v == BusState::Back || v == BusState::Brake))
        return;
    Rigidbody2D* rb = body();
    // The delayed calls below can fire after the bus is gone, so they hold this reference and test
    // it first.
    Ref<Bus> self(*this);
    switch (v) {
        case BusState::Idle:
            SetWheels(1, 2, false);
            SeatedDinos(_Seats, Dino::DinoState::CarInIdle);
            break;
        case BusState::Forword:
        case BusState::Back:
            // Almost no damping, so the wheels roll freely. Both directions share this entry; the
            // state itself tells them apart.
            SetWheels(0.05f, 0, false);
            for (auto& s : _Seats)
                if (s && s->_PlatformID == Platform::kDriverSeat && s->_Dino)
                    s->_Dino->_DinoState(Dino::DinoState::Driver);
            // Damps the body's tipping while driving. Brake sets it back to 0, and the other
            // states leave it as they find it.
            if (rb) rb->angularDrag(3);
            break;
        case BusState::Brake:
            // Speed counts in either direction: -7 smokes and squeals, while exactly 6 only locks
            // the wheels.
            if (rb && std::abs(rb->velocity().x) > 6) {
                PlaySmokeBursts();
                _BusAudioState(BusAudioState::Brakes);
                if (!StopEngine) EngineSound();
                // The engine sound is looked at again after 0.7 seconds, and StopEngine with it,
                // since the expedition may have ended meanwhile.
                App::MgrTool().YieldMethod(entity(), 0.7f, [self] {
                    if (self && !self->StopEngine) self->EngineSound();
                });
            }
            // Only the rotation is locked; the wheels keep the drags of the state before.
            for (auto& w : _Wheels)
                if (auto* wrb = w ? w->GetComponent<Rigidbody2D>() : nullptr) wrb->freezeRotation(true);
            if (rb) rb->angularDrag(0);
            break;
        case BusState::Standing: {
            SeatedDinos(_Seats, Dino::DinoState::CarInIdle);
            if (_BodySR) TweenAlpha::Begin(_BodySR->entity(), 1, 0);
            SetWheels(2, 5, true);
            PlaySmokeBursts();
            _BusAudioState(BusAudioState::Brakes);
            if (!StopEngine) EngineSound();
            if (!m_Camera) return;
            // Following must end before the tween starts, or LateUpdate would keep moving the
            // camera against it.
            if (m_CameraFollow) m_CameraFollow->_isFollow = false;
            // The body's position is read after the delay, so the camera aims at where the bus has
            // rolled to. With the body at (50, 3) and an offset of 2 it glides to (50, 5).
            App::MgrTool().YieldMethod(entity(), 0.2f, [self] {
                if (!self || !self->m_Camera || !self->_Body) return;
                Vec3 b = self->_Body->transform().position();
                TweenPosition::Begin(*self->m_Camera, 1, {b.x, b.y + self->_ViewOffestY, -5}, true);
            });
            // Only the driver reference is dropped; the dinosaur stays in its seat, where
            // AutoPilot finds it again.
            _Dino.reset();
            break;
        }
        case BusState::AutoPilot: {
            if (_BodySR) TweenAlpha::Begin(_BodySR->entity(), 0.5f, 1);
            SetWheels(1, 1, false);
            if (!m_Camera) return;
            if (_Body) {
                Vec3 b = _Body->transform().position();
                TweenPosition::Begin(*m_Camera, 1, {b.x, b.y, -10}, true);
            }
            // Only a released camera is taken back; a following one already shows the bus.
            if (m_CameraFollow && m_CameraFollow->_isFollow) return;
            if (!_Seats.empty() && _Seats[0]) _Dino = _Seats[0]->_Dino;
            // Following resumes after one second, the length of the camera tween, so the two do
            // not pull at once.
            App::MgrTool().YieldMethod(entity(), 1, [self] {
                if (self && self->m_CameraFollow) self->m_CameraFollow->_isFollow = true;
            });
            break;
        }
        // No entry action: wheels, camera and sound stay as they were. Passing through here ends a
        // stop, as in Standing, LostController, Idle.
        case BusState::RingBridge:
        case BusState::LostController:
            break;
    }
    m_BusState = v;
}

// The state is stored before the sound plays, and repeating it is silent: brakes sound again only
// after another audio state came between.
void Bus::_BusAudioState(BusAudioState v) {
    if (v == m_BusAudioState) return;
    m_BusAudioState = v;
    Ref<Bus> self(*this);
    switch (v) {
        case BusAudioState::Stop:
            if (const char* clip = EngineClip(); clip && App::MgrAudio().IsPlaying(clip)) App::MgrAudio().Stop(clip);
            App::MgrAudio().Play("engine_stop", false, 1, 1);
            break;
        case BusAudioState::Brakes:
            if (const char* clip = BrakeClip()) App::MgrAudio().MultPlay(clip, 1, 1);
            break;
        case BusAudioState::Start:
            App::MgrAudio().Play("engine_start", false, 1, 1);
            // A finger down by then keeps the current motion state. If the bus has reached a stop
            // meanwhile, the hold in _BusState refuses this Idle.
            App::MgrTool().YieldMethod(entity(), 1, [self] {
                if (self && Gestures::fingerCount() == 0) self->_BusState(BusState::Idle);
            });
            break;
        case BusAudioState::Defualt:
        case BusAudioState::Idle:
        case BusAudioState::Driver:
            break;
    }
}

}  // namespace sr
