/*
 * Drives a bus by touch. Finger events choose a BusState, and each physics step turns that state
 * into wheel motion, engine sound, smoke and camera distance. Awake prepares what the rest relies
 * on: the joints with their suspensions, the driver, and the wheel radii used for torque and spin.
 * A turn on land goes through a brake first, after which Drive hands the held finger back to
 * OnFingerDown. Trigger and collision events switch the terrain and free a stuck bus. Other
 * operations push, soften, honk or lift the bus, some of them finishing later through delayed or
 * repeating calls.
 */
#include "game/driving/Bus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIEvents.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrData.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrScene.h"
#include "game/core/MgrTool.h"
#include "game/driving/CameraFollow.h"
#include "game/driving/Dino.h"
#include "game/driving/HornScared.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"
#include "game/events/water/Water.h"

namespace sr {

SR_COMPONENT(Bus);

void Bus::Reflect(Fields& f) {
    f("_BusID", _BusID);
    f("_Body", _Body);
    f("_Corrugated", _Corrugated);
    f("_GCenter", _GCenter);
    f("_QiQiuPos", _QiQiuPos);
    f("_PropsTr", _PropsTr);
    f("_HitEffectAni", _HitEffectAni);
    f("_Up", _Up);
    f("_SmokePar", _SmokePar);
    f("_BodySR", _BodySR);
    f("_BodyBG", _BodyBG);
    f("_Wheels", _Wheels);
    f("_Seats", _Seats);
    f("_DriverPos", _DriverPos);
    f("_SmokePS", _SmokePS);
    f("_DinoPre", _DinoPre);
    f("_TerrainType", _TerrainType);
    f("_Vectory", _Vectory);
    f("_WaterSpeed", _WaterSpeed);
    f("_MaxForwordSpeed", _MaxForwordSpeed);
    f("_MaxBackSpeed", _MaxBackSpeed);
    f("_ViewOffestY", _ViewOffestY);
    f("isOnClickHorn", isOnClickHorn);
    f("StopEngine", StopEngine);
    f.state("_Dino", _Dino);
    f.state("_DinoList", _DinoList);
    f.state("m_ControlState", m_ControlState);
    f.state("m_BusState", m_BusState);
    f.state("m_BusAudioState", m_BusAudioState);
    f.state("m_StuckTime", m_StuckTime);
    f.state("m_isLeft", m_isLeft);
    f.state("m_isRight", m_isRight);
    f.state("m_WheelsRadius", m_WheelsRadius);
    f.method("LiftUp", &Bus::LiftUp);
    f.method("CheckQiQiu", &Bus::CheckQiQiu);
    f.method("HitEffect", &Bus::HitEffect);
    f.method("ShowHorn", &Bus::ShowHorn);
    f.method("BusLiftUp", &Bus::BusLiftUp);
    MgrAudio::Plays(f, {"engine_stop", "engine_start", "cartoon_horn_4"});
    // The clip depends on `_BusID`; an id outside 0 to 5 has none, hence the null checks.
    if (const char* clip = EngineClip()) MgrAudio::Plays(f, {clip});
    if (const char* clip = BrakeClip()) MgrAudio::Plays(f, {clip});
    if (!_DinoPre.empty()) f.places("Prefabs/" + _DinoPre);
}

Rigidbody2D* Bus::body() const { return GetComponent<Rigidbody2D>(); }

// --- creation ---

void Bus::Awake() {
    CreateDriver();
    Init();
    InitBody();
}

void Bus::CreateDriver() {
    // The joints are collected whether or not a driver comes, so events can always soften
    // and restore the suspension.
    m_WheelsJoint.clear();
    m_JointSus.clear();
    for (WheelJoint2D* j : entity().GetComponents<WheelJoint2D>()) {
        m_WheelsJoint.push_back(j);
        // Kept at the same index as its joint, so that RestoreJointSus can give each joint its own
        // values back.
        m_JointSus.push_back(j->GetSuspension());
    }
    if (_DinoPre.empty()) return;
    // Seat 0 is the driver's. Without it the error is logged and the bus goes on with no driver.
    if (_Seats.empty() || !_Seats[0] || !_Seats[0]->_DinoPos) {
        Log::Error("Bus \"" + entity().name + "\": no driver's seat for \"" + _DinoPre + "\"");
        return;
    }
    Ref<Bus> self(*this);
    Ref<Platform> seat = _Seats[0];
    App::MgrPrefab().Create(
        seat->_DinoPos.get(), _DinoPre, Vec3{},
        [self, seat](Entity& go) {
            Dino* dino = go.GetComponent<Dino>();
            // Creation reports back through this callback, so the bus and the seat are held as
            // Refs and checked again before use.
            if (!self || !seat || !dino) {
                if (!dino) Log::Error("Driver template \"" + go.name + "\" has no Dino");
                return;
            }
            Bus& bus = *self;
            bus._DinoList.push_back(dino);
            bus._Dino = dino;
            seat->_Dino = dino;
            // Filling the id is what marks the seat as taken for CheckSeats and CheckBusDinoNum.
            seat->_DinoID = dino->_DinoID;
            go.transform().localPosition({0, 0, 0});
            bus.ChangeDriverPos(dino->_DinoID);
            dino->_DinoState(Dino::DinoState::CarInIdle);
            dino->_DinoType = Dino::DinoType::Person;
            // The driver rides as a child of the seat, so physics must not move it on its own.
            if (auto* rb = dino->body()) rb->isKinematic(true);
            // After the dinosaur's own start has switched its colliders for its role.
            Ref<Dino> d(dino);
            // The lambda captures nothing and takes the Ref as a parameter: parameters are copied
            // into the coroutine's frame, while captures would die with this temporary lambda at
            // the first wait.
            bus.StartRoutine([](Ref<Dino> d) -> Routine {
                co_await FixedStep{};
                if (!d) co_return;
                d->CloseDrag();
                for (Collider2D* c : d->entity().GetComponents<Collider2D>()) c->enabled(false);
            }(d));
        },
        PrefabFrom::Auto);
}

void Bus::Init() {
    if (auto* rb = body(); rb && _GCenter) {
        // The marker's local position is used as it is, so it should be a direct child of the bus
        // for the two frames to agree.
        Vec3 c = _GCenter->transform().localPosition();
        rb->centerOfMass({c.x, c.y});
    }
    if (Camera* cam = Camera::main()) {
        m_Camera = &cam->entity();
        m_CameraFollow = cam->GetComponent<CameraFollow>();
    }
    m_WheelsRadius.clear();
    for (auto& w : _Wheels) {
        auto* c = w ? w->GetComponent<CircleCollider2D>() : nullptr;
        // A missing wheel or collider still gets an entry, 0, so indexes match `_Wheels`. Move
        // reads a first radius of 0 as 1, and AccForce skips the spin for it.
        m_WheelsRadius.push_back(c ? c->radius : 0.f);
    }
    if (m_ControlState != ControlState::PlayerControl) _ControlState(ControlState::PlayerControl);
    _BusState(BusState::Brake);
    _BusAudioState(BusAudioState::Start);
    if (_Corrugated) {
        m_CorrugatedTA = _Corrugated->GetComponent<TweenAlpha>();
        m_CorrugatedTS = _Corrugated->GetComponent<TweenScale>();
    }
}

void Bus::InitBody() {
    std::shared_ptr<Texture> tex = App::MgrData()._BusBodyTex;
    // With no painted texture the authored sprite stays.
    if (!tex) return;
    auto sprite = Sprite::FromTexture(tex, {0.5f, 0.5f});
    // Only the body takes the paint: the canvas has holes where the windows are, and
    // `_BodyBG` stays the cabin seen through them (and at a station, once the body fades).
    if (Ref<SpriteRenderer> sr = _BodySR) {
        // The canvas is painted at half the body picture's resolution: scale 2 covers the
        // body. A canvas of another size is fitted to the authored picture's width instead.
        float scale = 2;
        // Must be read before SetSprite replaces the picture. A renderer without a loaded sprite
        // is looked up by name in the atlas.
        std::shared_ptr<const Sprite> was = sr->sprite() ? sr->sprite() : Atlas::FindSprite(sr->spriteName());
        // A picture 1024 wide over a canvas of 512 has the ratio 2 and keeps scale 2; over a
        // canvas of 400 it gives 2.56.
        if (was && was->w > 0 && tex->width() > 0 && std::abs(float(was->w) / float(tex->width()) - 2.f) > 0.01f)
            scale = float(was->w) / float(tex->width());
        sr->SetSprite(sprite);
        sr->entity().transform().localScale({scale, scale, scale});
    }
}

void Bus::Start() {
    Ref<Bus> self(*this);
    // The gesture events are global and outlive the bus, so the handles are kept for OnDestroy to
    // remove.
    m_downHandle = Gestures::OnFingerDown().Add(*this, [self](const FingerEvent& e) {
        if (self) self->OnFingerDown(e);
    });
    m_upHandle = Gestures::OnFingerUp().Add(*this, [self](const FingerEvent& e) {
        if (self) self->OnFingerUp(e);
    });
    auto& relay = Collider2DEvent::Get(entity());
    relay.Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& o) { OnTriggerStay(o); });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { OnTriggerExit(o); });
    relay.Event_ColliderStay2D.Add(*this, [this](Entity&, const Collision2D& o) { OnCollisionStay(o); });
    relay.Event_ColliderExit2D.Add(*this, [this](Entity&, const Collision2D& o) { OnCollisionExit(o); });
}

void Bus::OnDestroy() {
    Gestures::OnFingerDown().Remove(m_downHandle);
    Gestures::OnFingerUp().Remove(m_upHandle);
    // Zero means no horn listener is attached: either ShowHorn has not added one yet or the horn
    // has already been used.
    if (m_hornHandle)
        if (auto* l = entity().GetComponent<UIEventListener>()) l->onPress.Remove(m_hornHandle);
}

// --- touches ---

bool Bus::IgnoresTouch(Entity* under) {
    return under && (under->CompareTag(TagName::_UI) || under->CompareTag(TagName::_Prop));
}

float Bus::BodyAngle() const {
    float z = transform().eulerAngles().z;
    // Brings the angle into the range above -180 up to 180, so a tilt has a sign: 350 becomes -10,
    // 190 becomes -170, and 180 stays. The comparisons with 75 and 40 rely on this.
    z = std::fmod(z, 360.f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

void Bus::OnFingerDown(const FingerEvent& e) {
    // A new touch: whatever this finger's id did before is over.
    std::erase(m_drivingFingers, e.finger);
    m_turnFinger = -1;
    if (m_ControlState != ControlState::PlayerControl) return;
    // A finger that lands on the interface or a prop is not listed as driving, so OnFingerUp
    // judges it by what lies under it when it lifts.
    if (IgnoresTouch(UIEvents::ObjectUnder(e.position))) return;
    m_drivingFingers.push_back(e.finger);
    if (std::abs(BodyAngle()) > 75) {
        // Rolled over: the child's next touch puts it back on its wheels.
        Vec3 p = transform().position();
        transform().position({p.x, p.y + 3, p.z});
        Vec3 r = transform().eulerAngles();
        transform().eulerAngles({r.x, r.y, 0});
        // The roll was just set to 0; leftover spin would tip the bus over again. The same touch
        // then goes on to drive.
        if (auto* rb = body()) rb->angularVelocity(0);
    }
    Camera* cam = Camera::main();
    // Left and right are judged from the bus's place on the screen, or from the middle when there
    // is no camera.
    float busX = cam ? cam->WorldToScreenPoint(transform().position()).x : Engine::Get().screenWidth() * 0.5f;
    bool land = _TerrainType == TerrainType::Land;
    Ref<Bus> self(*this);
    auto brakeSoon = [this, self, finger = e.finger] {
        m_turnFinger = finger;
        m_turnBraked = 0;
        // Brakes 0.1 s later, but only if m_brakeAsk has not moved on. DriveByFingerDown and
        // TurnRound raise it, so a brake asked for by an earlier touch cannot stop a drive they
        // have just begun.
        App::MgrTool().YieldMethod(entity(), 0.1f, [self, ask = m_brakeAsk] {
            if (self && self->m_brakeAsk == ask) self->_BusState(BusState::Brake);
        });
    };
    if (e.position.x > busX) {
        // m_isLeft means the bus was last sent backwards. Touching ahead of it on land then brakes
        // first; Drive clears both flags in the Brake state, and the repeated OnFingerDown comes
        // through this branch and drives. On water the direction changes at once.
        if (!m_isLeft || !land) {
            AccelerateTailGas(false);
            _BusState(BusState::Forword);
            m_isLeft = false;
            m_isRight = true;
        } else {
            brakeSoon();
        }
    } else {
        if (!m_isRight || !land) {
            AccelerateTailGas(true);
            _BusState(BusState::Back);
            m_isLeft = true;
            m_isRight = false;
        } else {
            brakeSoon();
        }
    }
}

void Bus::OnFingerUp(const FingerEvent& e) {
    const bool drove = std::erase(m_drivingFingers, e.finger) > 0;
    if (e.finger == m_turnFinger) m_turnFinger = -1;
    if (m_ControlState != ControlState::PlayerControl) return;
    // The finger that drove stops the drive wherever it lifts: slid onto the home button and
    // lifted there, it would leave the bus driving on alone.
    if (!drove && IgnoresTouch(UIEvents::ObjectUnder(e.position))) return;
    // A small child drives with a whole hand: when one finger lifts and another is still down,
    // the bus goes on as that finger asks, as if it had just landed, instead of stopping (or
    // staying braked by the finger that left) under a finger that is still pressing.
    if (DriveByFingerDown(e.finger)) return;
    // Other states are left alone, so a bus already braking keeps braking after the lift.
    if (m_BusState == BusState::Forword || m_BusState == BusState::Back) _BusState(BusState::Idle);
}

// Picks the last usable finger in the touch list and replays it as a fresh touch. The lifted
// finger is excluded by id because it may still be in the list.
bool Bus::DriveByFingerDown(int except) {
    std::optional<FingerEvent> still;
    for (const Touch& t : Gestures::touches())
        if (t.fingerId != except && !IgnoresTouch(UIEvents::ObjectUnder(t.position)))
            still = FingerEvent{t.fingerId, t.position};
    if (!still) return false;
    // Cancels a delayed brake still pending from the earlier finger.
    ++m_brakeAsk;
    OnFingerDown(*still);
    return true;
}

bool Bus::TakeHeldFinger() {
    if (m_ControlState != ControlState::PlayerControl) return false;
    // No finger is excluded here, since -1 stands for no finger, as in m_turnFinger.
    return DriveByFingerDown(-1);
}

void Bus::TurnRound(float vx) {
    // Waits for a finger that asked for a turn. It runs straight after Drive has cleared both
    // direction flags, so the repeated touch is free to drive either way.
    if (m_turnFinger < 0) return;
    const Touch* t = Input::FindTouch(m_turnFinger);
    if (!t || !t->down() || m_ControlState != ControlState::PlayerControl) {
        m_turnFinger = -1;
        return;
    }
    // Braked nearly still, or for half a second: a child who keeps pressing is not made to
    // lift and press again.
    m_turnBraked += Time::fixedDeltaTime();
    if (std::abs(vx) > 1 && m_turnBraked < 0.5f) return;
    // Copied first, because OnFingerDown resets m_turnFinger at its start.
    FingerEvent e{m_turnFinger, t->position};
    ++m_brakeAsk;
    OnFingerDown(e);
}

// --- every physics step ---

void Bus::FixedUpdate() {
    Drive();
    CameraDistance();
    AngleCorrection();
    if (!StopEngine) EngineSound();
}

void Bus::Drive() {
    Rigidbody2D* rb = body();
    if (!rb) return;
    float vx = rb->velocity().x;
    switch (m_BusState) {
        case BusState::Idle:
            // A coasting bus slower than 2 is braked to a halt, while one at exactly 0 has nothing
            // to brake and stays Idle.
            if (vx > -2 && vx < 2 && vx != 0) _BusState(BusState::Brake);
            _BusAudioState(BusAudioState::Idle);
            break;
        case BusState::Forword:
            _BusAudioState(BusAudioState::Driver);
            Move(-1, _MaxForwordSpeed);
            break;
        case BusState::Back:
            _BusAudioState(BusAudioState::Driver);
            Move(1, _MaxBackSpeed);
            break;
        case BusState::Brake:
            // Forgetting the last direction lets the next touch on either side drive at once, with
            // no second brake.
            m_isLeft = m_isRight = false;
            TurnRound(vx);
            break;
        case BusState::Standing:
            if (_SmokePar) _SmokePar->emissionRate = 0;
            break;
        default:
            break;
    }
    UpdateSmoke();
}

void Bus::UpdateSmoke() {
    Rigidbody2D* rb = body();
    if (!_SmokePar || !rb || m_BusState == BusState::Standing) return;
    float speed = std::abs(rb->velocity().x);
    // Above 12 the emitter keeps the values it last had.
    if (speed > 12) return;
    if (m_BusAudioState == BusAudioState::Stop) {
        _SmokePar->emissionRate = 0;
    } else {
        // At speed 4 the lifetime is m_SmokeLift - 0.2 and the rate m_SmokeNum + 4: faster means
        // shorter-lived but denser smoke.
        _SmokePar->startLifetime = m_SmokeLift - 0.05f * speed;
        _SmokePar->emissionRate = float(m_SmokeNum) + speed;
    }
}

void Bus::Move(float dir, int limit) {
    Rigidbody2D* rb = body();
    // At or over the limit the wheels are simply not driven; nothing here slows the bus down. The
    // test uses the size of the speed, so it also holds while the bus still rolls the other way.
    if (!rb || !(std::abs(rb->velocity().x) < float(limit))) return;
    float dt = Time::fixedDeltaTime();
    if (_TerrainType != TerrainType::Water) {
        float r0 = m_WheelsRadius.empty() || m_WheelsRadius[0] <= 0 ? 1.f : m_WheelsRadius[0];
        // A negative torque turns the wheels clockwise, which rolls the bus towards positive x.
        // With `_Vectory` 10, radius 0.5 and a step of 0.02, forwards gives 0.02 * -1 * (10 / 0.5
        // * 250) = -100. The first wheel's radius serves all wheels.
        float torque = dt * dir * (_Vectory / r0 * 250.f);
        for (auto& w : _Wheels)
            if (auto* wrb = w ? w->GetComponent<Rigidbody2D>() : nullptr) wrb->AddTorque(torque);
    } else {
        float k = _BusID == 4 ? 8.f : 4.f;
        for (auto& w : _Wheels)
            if (auto* wrb = w ? w->GetComponent<Rigidbody2D>() : nullptr)
                wrb->velocity({dt * dir * _WaterSpeed * -k, wrb->velocity().y});
    }
}

void Bus::CameraDistance() {
    if (m_BusState == BusState::Standing || m_BusState == BusState::AutoPilot || !m_Camera) return;
    Rigidbody2D* rb = body();
    if (!rb) return;
    // Close enough that the bus stays the star (about a quarter of a tablet's width at
    // cruising speed), drawing back a little as it speeds up to show more of the road.
    float d = std::clamp(10.f + std::abs(rb->velocity().x) * 0.35f, 10.f, 12.5f);
    // Speed 4 asks for a distance of 11.4, and anything from about 7.2 up for 12.5. Each step
    // covers only a small part of the gap, so the camera glides instead of jumping.
    Vec3 p = m_Camera->transform().localPosition();
    p.z = Lerp(p.z, -d, Time::fixedDeltaTime() * 0.25f);
    m_Camera->transform().localPosition(p);
}

void Bus::AngleCorrection() {
    if (m_ControlState != ControlState::PlayerControl) return;
    Rigidbody2D* rb = body();
    if (!rb) return;
    float a = BodyAngle();
    // Beyond 40 degrees the torque works against the tilt and grows with it: 50 gives -1500, -50
    // gives 1500. Smaller angles are left alone, so the bus can follow slopes.
    if (a > 40 || a < -40) rb->AddTorque(a * -30);
}

const char* Bus::EngineClip() const {
    // Indexed by `_BusID`, not by the number in the clip name: id 4 plays engine_drive_7.
    static const char* const kClips[] = {"engine_drive_1", "engine_drive_2", "engine_drive_4",
                                         "engine_drive_5", "engine_drive_7", "engine_drive_6"};
    return _BusID >= 0 && _BusID < 6 ? kClips[_BusID] : nullptr;
}

const char* Bus::BrakeClip() const {
    static const char* const kClips[] = {"cartoon_brake_1", "cartoon_brake_2", "cartoon_brake_3",
                                         "cartoon_brake_4", "cartoon_brake_6", "cartoon_brake_5"};
    return _BusID >= 0 && _BusID < 6 ? kClips[_BusID] : nullptr;
}

void Bus::EngineSound() {
    const char* clip = EngineClip();
    if (!clip || m_engineClipMissing) return;
    Rigidbody2D* rb = body();
    AudioSource* src = App::MgrAudio().Play(clip, true, 1, 1);
    // Asked every step: a missing clip would otherwise repeat its warning 50 times a second.
    if (!src) m_engineClipMissing = true;
    if (src && rb) {
        // The engine follows the finger: louder and higher as the bus gathers speed.
        const float speed = std::abs(rb->velocity().x);
        // At speed 5 the volume is 0.5 and the pitch 1.1; at rest they are 0.3 and 0.85. Full
        // volume comes at 10, the top pitch at 9.
        src->volume = std::clamp(speed * 0.1f, 0.3f, 1.f);
        src->pitch = std::clamp(0.85f + speed * 0.05f, 0.85f, 1.3f);
    }
}

// --- terrain and stuck recovery ---

void Bus::OnTriggerStay(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Water)) return;
    // Only interactive water carries the bus.
    if (auto* water = other.entity().GetComponent<Water>(); water && water->_Type == Water::Type::Interaction)
        _TerrainType = TerrainType::Water;
}

void Bus::OnTriggerExit(Collider2D& other) {
    // Leaving one water trigger sets Land even if another still holds the bus; the next stay event
    // from that one sets Water again.
    if (other.entity().CompareTag(TagName::_Water)) _TerrainType = TerrainType::Land;
}

void Bus::OnCollisionStay(const Collision2D& other) {
    if (!other.entity || !other.entity->CompareTag(TagName::_Land)) return;
    // The time counts only while a finger is down: a bus resting untouched is not stuck.
    if (Gestures::fingerCount() < 1) return;
    // Resting on the land, not pressed against it from the side: the walls at the ends of
    // the road are land too, and a bus nosing into one is not stuck.
    bool resting = false;
    // Contact normals have length 1, so a vertical part above 0.5 means ground less than 60
    // degrees steep. A vertical wall gives 0.
    for (const ContactPoint2D& c : other.contacts) resting = resting || c.normal.y > 0.5f;
    if (!resting) return;
    m_StuckTime += Time::fixedDeltaTime();
    // The timer is not reset here: lifting the bus breaks the contact, and OnCollisionExit clears
    // it.
    if (m_StuckTime > 2) Unstick();
}

void Bus::OnCollisionExit(const Collision2D& other) {
    if (other.entity && other.entity->CompareTag(TagName::_Land)) m_StuckTime = 0;
}

void Bus::Unstick() {
    Rigidbody2D* rb = body();
    if (!rb) return;
    // Kinematic while it is moved, so the body is placed half a unit higher and level without
    // forces acting on it, then handed back to physics.
    rb->isKinematic(true);
    Vec3 p = transform().position();
    transform().position({p.x, p.y + 0.5f, p.z});
    Vec3 r = transform().eulerAngles();
    transform().eulerAngles({r.x, r.y, 0});
    rb->isKinematic(false);
}

// --- operations ---

bool Bus::CheckSeats() const {
    // A seat is free by its id, not by its `_Dino`, so one whose id is set but whose dinosaur is
    // not there yet counts as taken.
    for (auto& s : _Seats)
        if (s && s->_DinoID == Platform::kFree) return true;
    return false;
}

int Bus::CheckBusDinoNum() const {
    int n = 0;
    for (auto& s : _Seats)
        if (s && s->_DinoID != Platform::kFree) ++n;
    return n;
}

void Bus::ChangeDriverPos(int DinoID) {
    if (_Seats.empty() || !_Seats[0] || !_Seats[0]->_DinoPos || _DriverPos.empty()) return;
    // An id outside 0 to 6, or past the end of the list, uses position 0.
    int i = DinoID >= 0 && DinoID <= 6 && size_t(DinoID) < _DriverPos.size() ? DinoID : 0;
    _Seats[0]->_DinoPos->transform().localPosition(_DriverPos[size_t(i)]);
}

void Bus::RefreshDinoList() {
    _DinoList.clear();
    for (auto& s : _Seats) {
        if (!s || s->_DinoID == Platform::kFree) continue;
        // A dinosaur aboard no longer belongs to a station, so the seat drops that link. Seats
        // with an id but no dinosaur are left out of the list.
        s->_Station.reset();
        if (s->_Dino) _DinoList.push_back(s->_Dino);
    }
}

void Bus::RandomPlayDinoState(bool isCheckBusState) {
    for (auto& s : _Seats) {
        if (!s || !s->_Dino) continue;
        // Each seat draws for itself, the driver's included, so the reactions are mixed.
        s->_Dino->_DinoState(Random::value() < 0.5f ? Dino::DinoState::Happy : Dino::DinoState::Suprise);
    }
    if (isCheckBusState) {
        Ref<Bus> self(*this);
        // The moods last 2 s; CheckBusState then returns the passengers to their idle state and
        // matches the drive to the fingers on the screen.
        App::MgrTool().YieldMethod(entity(), 2.f, [self] {
            if (self) self->CheckBusState();
        });
    }
}

void Bus::CheckBusState() {
    // A local copy, which `finger` points into, so it must live until the end of the choice below.
    auto touches = Gestures::touches();
    int down = 0;
    const Touch* finger = nullptr;
    for (const Touch& t : touches)
        if (t.down()) {
            ++down;
            finger = &t;
        }
    if (down == 1) {
        std::erase(m_drivingFingers, finger->fingerId);
        // Listed as driving, so that lifting this finger stops the bus even over a button.
        m_drivingFingers.push_back(finger->fingerId);
        int half = Engine::Get().screenWidth() / 2;
        // The side is judged from the middle of the screen here, not from the bus as in
        // OnFingerDown. With no finger or several, the bus goes Idle.
        _BusState(finger->position.x > float(half) ? BusState::Forword : BusState::Back);
        if (!_Seats.empty() && _Seats[0] && _Seats[0]->_Dino) _Seats[0]->_Dino->_DinoState(Dino::DinoState::Driver);
    } else {
        _BusState(BusState::Idle);
    }
    for (size_t i = 1; i < _Seats.size(); ++i)
        if (_Seats[i] && _Seats[i]->_Dino) _Seats[i]->_Dino->_DinoState(Dino::DinoState::CarInIdle);
}

void Bus::AccForce(float force) {
    Rigidbody2D* rb = body();
    if (!rb) return;
    // A pad hands its push over in one step, and a force that short barely moves a bus: the
    // push is an impulse instead. Body and wheels take shares by mass, and the wheels spin up
    // with it, so none of it is lost to skidding; the press onto the road stays a force.
    std::vector<Rigidbody2D*> wheels;
    float total = rb->mass();
    for (auto& w : _Wheels)
        if (auto* wrb = w ? w->GetComponent<Rigidbody2D>() : nullptr) {
            wheels.push_back(wrb);
            total += wrb->mass();
        }
    const Vec2 ahead = rb->GetRelativeVector({1, 0});
    // A push of 200 on a body of 60 with two wheels of 10 gives dv = 200 / 80 = 2.5: the body
    // takes an impulse of 150 and each wheel 25, so all gain the same speed.
    const float dv = total > 0 ? force / total : 0.f;
    rb->AddForce(ahead * (dv * rb->mass()), ForceMode2D::Impulse);
    for (size_t i = 0; i < wheels.size(); ++i) {
        wheels[i]->AddForce(ahead * (dv * wheels[i]->mass()), ForceMode2D::Impulse);
        const float r = i < m_WheelsRadius.size() ? m_WheelsRadius[i] : 0.f;
        // Converts rolling speed to degrees a second: dv 2.5 on a radius of 0.5 is 5 radians,
        // about 286 degrees, subtracted because rolling ahead is clockwise.
        if (r > 0 && !wheels[i]->freezeRotation())
            wheels[i]->angularVelocity(wheels[i]->angularVelocity() - dv / r * 57.29578f);
    }
    rb->AddRelativeForce({0, -30 * rb->mass()});
}

void Bus::AccRing(int dir) {
    for (size_t i = 0; i < _Wheels.size(); ++i) {
        auto* wrb = _Wheels[i] ? _Wheels[i]->GetComponent<Rigidbody2D>() : nullptr;
        if (!wrb) continue;
        // A wheel with locked rotation would not answer the torque, so it is freed first. As in
        // Move, a negative `dir` rolls forwards: -1 on a radius of 0.5 gives -150.
        wrb->freezeRotation(false);
        float r = i < m_WheelsRadius.size() ? m_WheelsRadius[i] : 0.f;
        wrb->AddTorque(float(dir) * r * 300);
    }
}

void Bus::Weightlessness(float mainBodyGS, float mainBodyAng, float wheelGS) {
    if (Rigidbody2D* rb = body()) {
        rb->gravityScale(mainBodyGS);
        rb->angularDrag(mainBodyAng);
    }
    for (auto& w : _Wheels)
        if (auto* wrb = w ? w->GetComponent<Rigidbody2D>() : nullptr) wrb->gravityScale(wheelGS);
}

// These are fixed numbers, not values saved at the start, so they must match the gravity and drag
// the bus is authored with.
void Bus::RestoreDefult() { Weightlessness(3, 0.05f, 3); }

void Bus::HoldWheels(bool hold) {
    for (auto& w : _Wheels) {
        auto* wrb = w ? w->GetComponent<Rigidbody2D>() : nullptr;
        if (!wrb) continue;
        if (hold) {
            // A kinematic body keeps moving at its last velocity, so the wheels are stopped before
            // they are switched over.
            wrb->velocity({0, 0});
            wrb->angularVelocity(0);
        }
        wrb->isKinematic(hold);
    }
}

// Gives every joint the same suspension until RestoreJointSus puts the collected ones back.
void Bus::SettingJointSus(const JointSuspension2D& jointSus) {
    for (auto& j : m_WheelsJoint)
        if (j) j->SetSuspension(jointSus);
}

void Bus::RestoreJointSus() {
    for (size_t i = 0; i < m_WheelsJoint.size() && i < m_JointSus.size(); ++i)
        if (m_WheelsJoint[i]) m_WheelsJoint[i]->SetSuspension(m_JointSus[i]);
}

void Bus::HitEffect() {
    if (_HitEffectAni) _HitEffectAni->Play("Hit1");
}

void Bus::AccelerateTailGas(bool left) {
    Rigidbody2D* rb = body();
    if (!rb) return;
    float vx = rb->velocity().x;
    // Only a bus slower than 4, either way, puffs: the burst marks setting off, not a touch at
    // full speed. Emitter 0 is for driving back, 1 for driving ahead.
    if (!(vx < 4 && vx > -4)) return;
    size_t i = left ? 0 : 1;
    if (i < _SmokePS.size() && _SmokePS[i]) _SmokePS[i]->Play();
}

// --- horn ---

void Bus::ShowHorn() {
    isOnClickHorn = false;
    Ref<Bus> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.5f, [self] {
        // Checked when the delay ends, so two calls in quick succession still attach a single
        // listener.
        if (!self || self->m_hornHandle) return;
        Bus& bus = *self;
        bus.m_hornHandle = UIEventListener::Get(bus.entity())->onPress.Add(
            bus, [self](Entity& go, bool isDown) {
                if (self) self->OnHornPress(go, isDown);
            });
    });
}

void Bus::OnHornPress(Entity&, bool isDown) {
    if (!isDown || isOnClickHorn) return;
    // The flag allows one honk per ShowHorn, and it holds for SoundHorn too, which comes this way
    // without a touch.
    isOnClickHorn = true;
    OnClickHorn();
    if (auto* l = entity().GetComponent<UIEventListener>()) l->onPress.Remove(m_hornHandle);
    // Zero lets the next ShowHorn attach a listener again.
    m_hornHandle = 0;
}

void Bus::OnClickHorn() { StartRoutine(IE_OnClickHorn()); }

void Bus::SoundHorn() { OnHornPress(entity(), true); }

Routine Bus::IE_OnClickHorn() {
    co_await WaitForSeconds(0.2f);
    App::MgrAudio().Play("cartoon_horn_4", false, 1, 1);
    if (_Corrugated) {
        _Corrugated->SetActive(true);
        if (m_CorrugatedTA) {
            // A tween that has already played stands at its end; it is rewound so the wave shows
            // on every honk.
            m_CorrugatedTA->ResetToBeginning();
            m_CorrugatedTA->PlayForward();
        }
        if (m_CorrugatedTS) {
            m_CorrugatedTS->ResetToBeginning();
            m_CorrugatedTS->PlayForward();
        }
    }
    co_await WaitForSeconds(1.f);
    if (_Corrugated) _Corrugated->SetActive(false);
    if (m_Cellular) {
        // On the nest, not the bus: the retreat is the nest's own code and must end with it.
        m_Cellular->StartRoutine(m_Cellular->IE_BackCellular());
        // Let go after one retreat, so a later honk does not send the same nest back again.
        m_Cellular.reset();
    }
}

// --- balloon lift ---

void Bus::SetLiftUpDone() {
    // Only an expedition has a lift in progress; other scene roots have no such flag.
    if (Mgr_Exp* exp = Mgr_Exp::Current()) exp->_LiftUp = false;
}

void Bus::BusLiftUp() {
    float dt = Time::fixedDeltaTime();
    // Both run by the names registered in Reflect, so renaming one means changing both places.
    // Each stops itself through CancelInvoke with the same name.
    InvokeRepeating("LiftUp", 0, dt);
    InvokeRepeating("CheckQiQiu", 0, dt);
    if (_Up) _Up->entity().SetActive(true);
}

void Bus::LiftUp() {
    if (!_Up) {
        CancelInvoke("LiftUp");
        return;
    }
    // Gravity drops by 0.5 a call, pulling `_Up` upwards ever harder. From -1 it passes -14 at
    // -14.5; the next call cancels the repeat and still subtracts once, ending at -15.
    if (_Up->gravityScale() < -14) CancelInvoke("LiftUp");
    _Up->gravityScale(_Up->gravityScale() - 0.5f);
}

void Bus::CheckQiQiu() {
    // The lift lasts as long as the holder has children. With none, or with no holder, it is over
    // at the first call.
    if (_QiQiuPos && !_QiQiuPos->transform().children().empty()) return;
    SetLiftUpDone();
    if (_Up) {
        // Set back to -1 so that the next lift builds up from a gentle pull again.
        _Up->gravityScale(-1);
        _Up->entity().SetActive(false);
    }
    CancelInvoke("CheckQiQiu");
}

}  // namespace sr
