/*
 * Ends a drive in two stages, driven by collider events from two other entities. Stay events from
 * the approach trigger hand the bus to the autopilot for as long as m_Stop is false. The finish
 * line's enter event sets m_Stop, which silences the first stage, then brakes the bus and queues
 * two delayed steps. Both stages reach the bus through TheBus(), and the last step places the
 * victory screen at the camera's position.
 */
#include "game/driving/GameOver.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Dino.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"

namespace sr {

SR_COMPONENT(GameOver);

void GameOver::Reflect(Fields& f) {
    f("_Trigger", _Trigger);
    f("_Stop", _Stop);
    f("_VictoryInterface", _VictoryInterface);
    f.state("bus", bus);
    f.state("m_Camera", m_Camera);
    f.state("m_Stop", m_Stop);
    // The jingle and the victory template are named here so that they count among the things the
    // level plays and places. The empty check keeps a bare "Prefabs/" from being listed.
    MgrAudio::Plays(f, {kFinishJingle});
    if (!_VictoryInterface.empty()) f.places("Prefabs/" + _VictoryInterface);
}

// Looks the bus up again whenever the reference is empty, so a bus placed after Start is still
// found. It can return null, and both trigger handlers then give up.
Bus* GameOver::TheBus() {
    if (!bus) bus = Mgr_Exp::SceneBus();
    return bus.get();
}

void GameOver::Start() {
    TheBus();
    if (Camera* cam = Camera::main()) m_Camera = &cam->entity();
    if (_Trigger)
        Collider2DEvent::Get(*_Trigger).Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& other) {
            OnApproach(other);
        });
    if (_Stop)
        m_stopHandle = Collider2DEvent::Get(*_Stop).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
            OnFinishLine(other);
        });
}

// Runs for each stay event, so the control state, the autopilot state and the wheel speed are set
// again and again until the finish line sets m_Stop.
void GameOver::OnApproach(Collider2D& other) {
    if (m_Stop || !other.entity().CompareTag(TagName::_Bus)) return;
    Bus* b = TheBus();
    if (!b) return;
    MgrAudio& audio = App::MgrAudio();
    if (AudioSource* jingle = audio.Play(kFinishJingle, false, 1, 1)) jingle->volume = 0.5f;
    // The jingle takes over; the tune carries on under it, quietly, into the victory.
    if (!audio.MusicName().empty()) audio.PlayMusic(audio.MusicName(), 0.04f);
    b->_ControlState(Bus::ControlState::SystemControl);
    b->_BusState(Bus::BusState::AutoPilot);
    for (auto& wheel : b->_Wheels)
        if (wheel)
            if (auto* rb = wheel->GetComponent<Rigidbody2D>()) rb->velocity({12, 0});
}

void GameOver::OnFinishLine(Collider2D& other) {
    if (m_Stop || !other.entity().CompareTag(TagName::_Bus)) return;
    Bus* b = TheBus();
    if (!b) return;
    // Once only, even if the bus bounces back over the line.
    if (_Stop) Collider2DEvent::Get(*_Stop).Event_TriggerEnter2D.Remove(m_stopHandle);
    // From here on OnApproach returns at once. Without this, a bus overlapping both triggers would
    // be set rolling again while it brakes.
    m_Stop = true;
    b->_BusState(Bus::BusState::LostController);
    b->_BusState(Bus::BusState::Brake);
    for (auto& seat : b->_Seats)
        if (seat && seat->_Dino) seat->_Dino->_DinoState(Dino::DinoState::Happy);
    // Must follow the loop above, which has just made the dinosaur in the first seat happy like
    // the others; this replaces its state.
    if (!b->_Seats.empty() && b->_Seats[0] && b->_Seats[0]->_Dino)
        b->_Seats[0]->_Dino->_DinoState(Dino::DinoState::CarInIdle);
    for (auto& wheel : b->_Wheels)
        if (wheel)
            if (auto* rb = wheel->GetComponent<Rigidbody2D>()) {
                // Drag takes away the rolling speed set on the approach, and the frozen rotation
                // keeps the wheel from turning.
                rb->drag(10);
                rb->constraints(RigidbodyConstraints2D::FreezeRotation);
            }
    // The delayed steps hold Refs and test them when they fire, since the bus or this component
    // may be gone by then. Both delays count from the finish line, so the victory screen comes 1.3
    // s after the engine stops.
    Ref<Bus> busRef = bus;
    App::MgrTool().YieldMethod(entity(), 0.7f, [busRef] {
        if (!busRef) return;
        busRef->StopEngine = true;
        busRef->_BusAudioState(Bus::BusAudioState::Stop);
    });
    Ref<GameOver> self(*this);
    App::MgrTool().YieldMethod(entity(), 2.f, [self] {
        if (self) self->ShowVictory();
    });
}

// Only the camera's x and y are used, with z at 0; with no camera the screen goes to the origin. A
// missing template can be detected beforehand only when it comes from Resources, so for other
// sources just an empty name counts as missing.
void GameOver::ShowVictory() {
    Vec3 at{};
    if (m_Camera) {
        Vec3 c = m_Camera->transform().position();
        at = {c.x, c.y, 0};
    }
    // Without its show the expedition would never end: say so once and go home.
    if (_VictoryInterface.empty() ||
        (MgrPrefab::SourceOf(PrefabFrom::Auto) == PrefabFrom::Resources &&
         !Resources::Exists("Prefabs/" + _VictoryInterface, {".json"}))) {
        Log::Error("GameOver: the victory screen \"" + _VictoryInterface + "\" is missing; back to the title");
        App::MgrTool().YieldMethod(entity(), 2.f, [] { App::MgrLevel().Load("title", 0, LoadType::LoadingCacheStreamFadeAsync); });
        return;
    }
    App::MgrPrefab().Create(_VictoryInterface, at, nullptr, PrefabFrom::Auto);
}

}  // namespace sr
