#pragma once
// Bus: the player's vehicle in an expedition, on the root entity of a "bus-N" template.
// A body on two sprung wheels, driven by a finger held right (forwards) or left (back) of it.
// Three small state machines: who controls it (`_ControlState`), what it is doing
// (`_BusState`, whose setter runs the transition table in BusStates.cpp) and which engine
// sound plays (`_BusAudioState`). Stations, the finish and road events take the bus over
// through the operations below and hand it back with PlayerControl.
//
//   Bus* bus = App::MgrScene() ... ->_Bus;           // or the Bus on a collider tagged "Bus"
//   bus->_ControlState(Bus::ControlState::SystemControl);
//   bus->_BusState(Bus::BusState::AutoPilot);
//
// Template shape: the root carries Bus, a Rigidbody2D (the body), a collider tagged "Bus",
// one WheelJoint2D per wheel and a Collider2DEvent; each wheel is its own entity with a
// Rigidbody2D and a CircleCollider2D tagged "LeftWheel" or "RightWheel"; each seat is a
// Platform with a trigger tagged "Seat" and a child point `_DinoPos`.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/WheelJoint2D.h"

namespace sr {

class Animator;
class Camera;
class CameraFollow;
class Collider2D;
class Dino;
class HornScared;
class ParticleSystem;
class Platform;
class Rigidbody2D;
class SpriteRenderer;
class TweenAlpha;
class TweenScale;
struct Collision2D;
struct FingerEvent;

class Bus : public Component {
public:
    enum class ControlState : int32_t { LostControl = 0, PlayerControl = 1, SystemControl = 2 };
    enum class BusState : int32_t {
        Idle = 0, Forword = 1, Back = 2, Brake = 3, Standing = 4, AutoPilot = 5, RingBridge = 6, LostController = 7
    };
    enum class TerrainType : int32_t { Land = 0, Water = 1, Sky = 2 };
    enum class BusAudioState : int32_t { Defualt = 0, Start = 1, Idle = 2, Driver = 3, Brakes = 4, Stop = 5 };

    // --- designer settings (the bus template) ---
    int32_t _BusID = 0;                  // engine and brake sounds, paddle factor in water
    Ref<Entity> _Body;                   // the visible body: the camera follows it
    Ref<Entity> _Corrugated;             // the horn's sound wave, with a TweenAlpha and a TweenScale
    Ref<Entity> _GCenter;                // its local position is the body's centre of mass
    Ref<Entity> _QiQiuPos;               // balloons hang here as children
    Ref<Entity> _PropsTr;                // collected props hang here
    Ref<Animator> _HitEffectAni;         // state "Hit1" when a car hits the bus
    Ref<Rigidbody2D> _Up;                // the lifting body, active only while balloons lift
    Ref<ParticleSystem> _SmokePar;       // continuous exhaust
    Ref<SpriteRenderer> _BodySR;         // the body; takes the painted texture
    Ref<SpriteRenderer> _BodyBG;         // the cabin behind its windows, never painted
    std::vector<Ref<Entity>> _Wheels;
    std::vector<Ref<Platform>> _Seats;   // [0] is the driver's seat, `_PlatformID` 11
    std::vector<Vec3> _DriverPos;        // driver seat point per dinosaur ID 0..6
    std::vector<Ref<ParticleSystem>> _SmokePS;  // [0] pulling away back, [1] forwards
    // The driver's template name under "Prefabs/" ("dino_3"); empty: no driver is made.
    std::string _DinoPre;
    TerrainType _TerrainType = TerrainType::Land;
    float _Vectory = 0;                  // drive strength on land
    float _WaterSpeed = 0;               // paddle speed in water
    int32_t _MaxForwordSpeed = 20;       // no drive at or above this horizontal speed
    int32_t _MaxBackSpeed = 16;

    // --- written by other components ---
    Ref<Dino> _Dino;                     // the current driver; none while standing at a station
    std::vector<Ref<Dino>> _DinoList;    // everyone on board, driver included
    float _ViewOffestY = 0;              // camera height at stations (the expedition sets it)
    bool isOnClickHorn = false;          // the horn was pressed in this horn episode
    bool StopEngine = false;             // the expedition is over: no more engine sound
    // The bees' nest whose bees the horn chases away (HornScared.h), set by the nest.
    Ref<HornScared> m_Cellular;

    // --- run-time state ---
    int32_t m_SmokeNum = 8;
    float m_SmokeLift = 1.2f;
    float m_StuckTime = 0;
    std::vector<float> m_WheelsRadius;
    Ref<CameraFollow> m_CameraFollow;
    Ref<Entity> m_Camera;
    bool m_isLeft = false, m_isRight = false;  // the last direction asked for: back, forwards
    std::vector<JointSuspension2D> m_JointSus;  // as authored
    std::vector<Ref<WheelJoint2D>> m_WheelsJoint;
    Ref<TweenAlpha> m_CorrugatedTA;
    Ref<TweenScale> m_CorrugatedTS;

    // --- states ---
    ControlState _ControlState() const { return m_ControlState; }
    void _ControlState(ControlState v) { m_ControlState = v; }
    BusState _BusState() const { return m_BusState; }
    void _BusState(BusState v);          // the transition table; the current value does nothing
    BusAudioState _BusAudioState() const { return m_BusAudioState; }
    void _BusAudioState(BusAudioState v);

    // --- operations for stations, the finish and road events ---
    bool CheckSeats() const;             // a seat is free (-1); reserved (-10) counts as taken
    int CheckBusDinoNum() const;         // seats whose `_DinoID` is not -1
    void ChangeDriverPos(int DinoID);    // the driver seat point for that dinosaur
    void RefreshDinoList();
    void RandomPlayDinoState(bool isCheckBusState);
    void CheckBusState();                // back to the touches after an event
    // Back to the touches after a stop: a finger already held drives on as if it had just
    // landed (a child who keeps pressing is not asked to press again). False when none is.
    bool TakeHeldFinger();
    // A push forwards along the bus's own axis: an impulse of `force` shared by the body and
    // its rolling wheels, and one step's press onto the road.
    void AccForce(float force);
    void AccRing(int dir);               // torque on every wheel, rotation unfrozen
    void Weightlessness(float mainBodyGS, float mainBodyAng, float wheelGS);
    void RestoreDefult();
    // While the body stands out of the simulation at a stop its wheel joints hold nothing:
    // held, the wheels stand still too, so a dinosaur dragged past cannot knock them away.
    void HoldWheels(bool hold);
    void SettingJointSus(const JointSuspension2D& jointSus);
    void RestoreJointSus();
    void HitEffect();
    void ShowHorn();
    void OnClickHorn();
    // The horn sounds unpressed (a nest's own timer), as a press would: once per episode.
    void SoundHorn();
    Routine IE_OnClickHorn();
    void BusLiftUp();
    void LiftUp();                       // repeated by name during the balloon lift
    void CheckQiQiu();                   // repeated by name during the balloon lift
    void AccelerateTailGas(bool left);

    // The body.
    Rigidbody2D* body() const;

    // --- hooks ---
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    // Creation, in order.
    void CreateDriver();
    void Init();
    void InitBody();
    // Every physics step.
    void Drive();
    void Move(float dir, int limit);
    void UpdateSmoke();
    void CameraDistance();
    void AngleCorrection();
    void EngineSound();
    // Touches.
    void OnFingerDown(const FingerEvent& e);
    void OnFingerUp(const FingerEvent& e);
    static bool IgnoresTouch(Entity* under);
    // Contacts on the bus collider (terrain, stuck recovery).
    void OnTriggerStay(Collider2D& other);
    void OnTriggerExit(Collider2D& other);
    void OnCollisionStay(const Collision2D& other);
    void OnCollisionExit(const Collision2D& other);
    void Unstick();
    // The finger `except` aside, the first finger down that is not on a button drives as
    // if it had just landed; false when there is none.
    bool DriveByFingerDown(int except);
    void TurnRound(float vx);  // in Brake: the finger that asked to turn round, still held
    // Small helpers for the state table.
    void SetWheels(float angularDrag, float drag, bool freezeRotation);
    void PlaySmokeBursts();
    void OnHornPress(Entity& go, bool isDown);
    void SetLiftUpDone();
    float BodyAngle() const;      // degrees about z in (-180, 180]
    const char* EngineClip() const;
    const char* BrakeClip() const;

    ControlState m_ControlState = ControlState::PlayerControl;
    BusState m_BusState = BusState::Idle;
    BusAudioState m_BusAudioState = BusAudioState::Defualt;
    uint64_t m_downHandle = 0, m_upHandle = 0;
    uint64_t m_hornHandle = 0;
    int m_brakeAsk = 0;  // a braking touch's delayed brake only lands while this is unchanged
    // Fingers whose touch drove the bus: lifting one stops the drive wherever it lifts.
    std::vector<int> m_drivingFingers;
    // The finger that asked to turn round on land and braked: still held once the bus has
    // slowed (or braked for a moment), it drives the way it asked.
    int m_turnFinger = -1;
    float m_turnBraked = 0;
    bool m_engineClipMissing = false;  // warned once; the bus drives on in silence
};

}  // namespace sr

SR_ENUM_NAMES(sr::Bus::ControlState, {0, "LostControl"}, {1, "PlayerControl"}, {2, "SystemControl"});
SR_ENUM_NAMES(sr::Bus::BusState, {0, "Idle"}, {1, "Forword"}, {2, "Back"}, {3, "Brake"}, {4, "Standing"},
              {5, "AutoPilot"}, {6, "RingBridge"}, {7, "LostController"});
SR_ENUM_NAMES(sr::Bus::TerrainType, {0, "Land"}, {1, "Water"}, {2, "Sky"});
SR_ENUM_NAMES(sr::Bus::BusAudioState, {0, "Defualt"}, {1, "Start"}, {2, "Idle"}, {3, "Driver"}, {4, "Brakes"},
              {5, "Stop"});
