#include "game/driving/Dino.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIDragObject.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"
#include "game/driving/Station.h"

namespace sr {

SR_COMPONENT(Dino);

namespace {

constexpr float kReactionPause = 3.f;  // seconds between two surprises or joys
const std::vector<std::string> kAngry{"m_disapoint_2", "m_disapoint_7"};
const std::vector<std::string> kStartled{"a01", "a02", "a03"};
const std::vector<std::string> kAha{"m_aha_1", "m_aha_2", "m_aha_3", "m_aha_4", "m_aha_7", "m_aha_8"};
constexpr float kSeatReach = 3.f;      // farther than this from the nearest free seat: jump out

float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

template <class C>
void Switch(const Ref<C>& c, bool on) {
    if (c) c->enabled(on);
}

}  // namespace

void Dino::Reflect(Fields& f) {
    f("_DinoAni", _DinoAni);
    f("_DinoType", _DinoType);
    f("_DinoID", _DinoID);
    f("_Time", _Time);
    f("_G", _G);
    f("_DragAudioName", _DragAudioName);
    f("_HelloAudioName", _HelloAudioName);
    f.state("m_DinoState", m_DinoState);
    f.state("_Station", _Station);
    f.state("_Bus", _Bus);
    f.state("_TargetPos", _TargetPos);
    f.state("OtherPlatform", OtherPlatform);
    f.state("SelfPlatform", SelfPlatform);
    f.state("_isLose", _isLose);
    f.state("isPlayAngryAudio", isPlayAngryAudio);
    f.state("m_SuprseTime", m_SuprseTime);
    f.state("m_Jump", m_Jump);
    f.state("m_dtime", m_dtime);
    f.state("m_Swith", m_Swith);
    f.state("m_isStartDrag", m_isStartDrag);
    MgrAudio::Plays(f, kAngry);
    MgrAudio::Plays(f, kStartled);
    MgrAudio::Plays(f, kAha);
    MgrAudio::Plays(f, {"eat_cake", "menu_select_1", "delete_confirm", "slide_up", "simple-confirm-button"});
    if (!_DragAudioName.empty()) MgrAudio::Plays(f, {_DragAudioName});
    if (!_HelloAudioName.empty()) MgrAudio::Plays(f, {_HelloAudioName});
}

Rigidbody2D* Dino::body() const { return GetComponent<Rigidbody2D>(); }

// --- states ---

void Dino::SetSortingOrder(int order) {
    if (_DinoAni && _DinoAni->renderer()) _DinoAni->renderer()->sortingOrder = order;
}

void Dino::PlayOnce(const char* name, const char* then) {
    if (!_DinoAni) return;
    _DinoAni->SetAnimation(0, name, false);
    if (then) _DinoAni->AddAnimation(0, then, true, 0);
}

bool Dino::DrivesADrivenBus() const {
    if (!_Bus || !SelfPlatform || SelfPlatform->_PlatformID != 11 || SelfPlatform->_Dino.get() != this) return false;
    if (_Bus->_ControlState() != Bus::ControlState::PlayerControl) return false;
    return _Bus->_BusState() == Bus::BusState::Forword || _Bus->_BusState() == Bus::BusState::Back;
}

std::string Dino::CurrentAnimation() const { return _DinoAni ? _DinoAni->CurrentName(0) : std::string(); }

void Dino::_DinoState(DinoState state) {
    if (state == m_DinoState) return;
    Ref<Dino> self(*this);
    // A reaction ends in None, unless something else has happened to the dinosaur since. The
    // driver of a bus still being driven takes the wheel again rather than sitting there like
    // a passenger until the child's next touch.
    auto endIn = [this, self](float seconds, DinoState from) {
        App::MgrTool().YieldMethod(entity(), seconds, [self, from] {
            if (!self || self->m_DinoState != from) return;
            self->_DinoState(DinoState::None);
            if (self->DrivesADrivenBus()) self->_DinoState(DinoState::Driver);
        });
    };
    switch (state) {
        case DinoState::None:
            isPlayAngryAudio = false;
            break;
        case DinoState::JumpOut:
            SetSortingOrder(200);
            if (_DinoAni) _DinoAni->SetAnimation(0, "likai", true);
            break;
        case DinoState::JumpIn:
            SetSortingOrder(200);
            break;
        case DinoState::Drag:
            SetSortingOrder(200);
            if (!_DragAudioName.empty()) App::MgrAudio().Play(_DragAudioName, false, 1, 1);
            if (_DinoAni) _DinoAni->SetAnimation(0, "tuodong", true);
            break;
        case DinoState::HeadIdle:
            SetSortingOrder(30);
            PlayOnce("chuxian", "dengdai");
            break;
        case DinoState::CarInIdle:
            if (CurrentAnimation() == "chengkedaiji") return;
            SetSortingOrder(50);
            if (_DinoAni) _DinoAni->SetAnimation(0, "chengkedaiji", true);
            break;
        case DinoState::Eat:
            App::MgrAudio().MultPlay("eat_cake", 1, 1);
            PlayOnce("chi", "chengkedaiji");
            endIn(1.f, DinoState::Eat);
            break;
        case DinoState::Driver:
            SetSortingOrder(50);
            if (_DinoAni) _DinoAni->SetAnimation(0, "kaiche", true);
            break;
        case DinoState::Suprise: {
            if (Time::time() - m_SuprseTime < kReactionPause) return;
            m_SuprseTime = Time::time();
            SetSortingOrder(50);
            const auto& clips = isPlayAngryAudio ? kAngry : kStartled;
            App::MgrAudio().MultPlay(clips[size_t(Random::Range(0, int(clips.size())))], 1, 1);
            PlayOnce("jinzhang", "chengkedaiji");
            endIn(2.f, DinoState::Suprise);
            break;
        }
        case DinoState::Happy: {
            if (Time::time() - m_SuprseTime < kReactionPause) return;
            m_SuprseTime = Time::time();
            SetSortingOrder(50);
            PlayOnce(Random::value() > 0.5f ? "chengkekaixin" : "chaojikaixin", "chengkedaiji");
            App::MgrAudio().MultPlay(kAha[size_t(Random::Range(0, int(kAha.size())))], 1, 1);
            endIn(2.f, DinoState::Happy);
            break;
        }
    }
    m_DinoState = state;
}

// --- set-up ---

void Dino::Start() {
    _Bus = Mgr_Exp::SceneBus();
    if (!_DinoAni) _DinoAni = GetComponent<SkeletonAnimation>();
    m_CirCo = GetComponent<CircleCollider2D>();
    m_PolCo = GetComponent<PolygonCollider2D>();
    m_DragObject = GetComponent<UIDragObject>();
    if (Entity* point = entity().parent())
        if (Entity* holder = point->parent()) SelfPlatform = holder->GetComponent<Platform>();
    Init();
    if (_DinoType == DinoType::Head && !_HelloAudioName.empty()) {
        // Said as its platform pops in, so each new face greets the child.
        std::string clip = _HelloAudioName;
        App::MgrTool().YieldMethod(entity(), 0.5f, [self = Ref<Dino>(*this), clip] {
            if (self) App::MgrAudio().MultPlay(clip, 1, 1);
        });
    }
    VisibleEvent::Get(entity()).Event_BecameInvisible.Add(*this, [this] { OnInvisible(); });
    VisibleEvent::Get(entity()).Event_BecameVisible.Add(*this, [this] { OnVisible(); });
    Ref<Dino> self(*this);
    App::MgrTool().RandomMethod(&entity(), std::function<void()>([self] {
                                    if (self) self->RandomIdle();
                                }),
                                4.f, 10.f);
}

void Dino::Init() {
    if (SelfPlatform) {
        SelfPlatform->_Dino = this;
        SelfPlatform->_DinoID = _DinoID;
    }
    bool person = _DinoType == DinoType::Person;
    _DinoState(person ? DinoState::CarInIdle : DinoState::HeadIdle);
    Switch(m_PolCo, person);
    Switch(m_CirCo, !person);
    _isLose = true;
    _TargetPos = {};
    if (Rigidbody2D* rb = body()) rb->isKinematic(true);
}

void Dino::OpenDrag() { Switch(m_DragObject, true); }
void Dino::CloseDrag() { Switch(m_DragObject, false); }

void Dino::OnDestroy() {
    // A dinosaur gone mid-hop must not leave its seat reserved for ever.
    if (m_Parent)
        if (Entity* holder = m_Parent->parent())
            if (Platform* seat = holder->GetComponent<Platform>(); seat && seat->_DinoID == Platform::kReserved && !seat->_Dino)
                seat->_DinoID = Platform::kFree;
}

// --- idle fidgets ---

void Dino::RandomIdle() {
    switch (m_DinoState) {
        case DinoState::HeadIdle:
            if (CurrentAnimation() != "dengdai") return;
            PlayOnce(Random::value() > 0.8f ? "changshijiandengdai1" : "changshijiandengdai2", "dengdai");
            break;
        case DinoState::Driver:
            if (Random::value() > 0.8f)
                PlayOnce("kaiche2", "kaiche");
            else
                PlayOnce(Random::value() < 0.3f ? "kaiche3" : "kaichekaixin", "kaiche");
            break;
        case DinoState::CarInIdle:
            if (CurrentAnimation() != "chengkedaiji") return;
            if (Random::value() > 0.8f)
                PlayOnce(Random::value() > 0.5f ? "chengkechangshijiandengdai2" : "chengkechangshijiandengdai",
                         "chengkedaiji");
            else
                PlayOnce("chengkedaiji2", "chengkedaiji");
            break;
        default:
            break;
    }
}

// --- handling at a station ---

bool Dino::IsStationExitView() const { return _Station && _Station->m_isExitView; }

bool Dino::Guarded() const {
    return IsStationExitView() || (_Bus && _Bus->_ControlState() == Bus::ControlState::PlayerControl);
}

Platform* Dino::TargetOf(Collider2D& other) const {
    if (m_DinoState != DinoState::Drag) return nullptr;
    std::string_view wanted = _DinoType == DinoType::Person ? TagName::_Platform : TagName::_Seat;
    if (!other.entity().CompareTag(wanted)) return nullptr;
    return other.entity().GetComponent<Platform>();
}

void Dino::OnTriggerEnter2D(Collider2D& other) {
    Platform* target = TargetOf(other);
    if (!target) return;
    if (std::find(m_Over.begin(), m_Over.end(), Ref<Platform>(target)) == m_Over.end()) m_Over.emplace_back(target);
    OtherPlatform = target;
    _isLose = false;
    m_Swith = target->_DinoID != Platform::kFree;
}

void Dino::OnTriggerExit2D(Collider2D& other) {
    Platform* target = TargetOf(other);
    if (!target) return;
    std::erase_if(m_Over, [target](const Ref<Platform>& p) { return !p || p.get() == target; });
    // Seat windows sit close together: sliding off one may still leave it over another.
    if (m_Over.empty()) {
        _isLose = true;
        return;
    }
    OtherPlatform = m_Over.back();
    m_Swith = OtherPlatform->_DinoID != Platform::kFree;
}

void Dino::PickNearestTarget() {
    std::erase_if(m_Over, [](const Ref<Platform>& p) { return !p; });
    if (m_Over.size() < 2) return;
    Vec3 here = transform().position();
    float best = 1e9f;
    for (const Ref<Platform>& p : m_Over) {
        Entity& point = p->_DinoPos ? *p->_DinoPos : p->entity();
        float d = Distance2D(here, point.transform().position());
        if (d < best) {
            best = d;
            OtherPlatform = p;
        }
    }
    m_Swith = OtherPlatform->_DinoID != Platform::kFree;
}

void Dino::OnPress(bool isDown) {
    if (isDown) {
        m_pressed = true;
        m_dragRefused = false;
        return;
    }
    m_pressed = false;
    if (m_isStartDrag) {
        OnDrop();
    } else if (m_dragRefused && m_DinoState != DinoState::JumpIn && m_DinoState != DinoState::JumpOut) {
        transform().localPosition({0, 0, 0});  // a refused drag leaves it where it sat
    }
}

void Dino::OnDrag(Vec2) {
    if (!m_pressed || m_isStartDrag) return;
    if (!m_dragRefused) OnDragStart();
    if (m_dragRefused && !m_isStartDrag && m_DinoState != DinoState::JumpIn && m_DinoState != DinoState::JumpOut)
        transform().localPosition({0, 0, 0});
}

void Dino::OnDragStart() {
    if (Guarded() || m_DinoState == DinoState::JumpOut || m_DinoState == DinoState::JumpIn) {
        m_dragRefused = true;
        return;
    }
    m_isStartDrag = true;
    m_Over.clear();
    _DinoState(DinoState::Drag);
    if (_Station) _Station->ShowDropTargets(true, _DinoType == DinoType::Head);
    transform().SetParent(nullptr, true);
    if (_DinoType == DinoType::Person) {
        if (SelfPlatform) {
            SelfPlatform->_Dino.reset();
            SelfPlatform->_DinoID = Platform::kFree;
        }
    } else {
        RefreshPlatformData();
    }
}

void Dino::RefreshPlatformData() {
    if (!SelfPlatform) return;
    SelfPlatform->_Dino.reset();
    SelfPlatform->_DinoID = Platform::kFree;
    if (!_Station) return;
    auto& list = _Station->_PlatformList;
    int32_t id = SelfPlatform->_PlatformID;
    for (int32_t entry : list)
        if (entry == id || entry > 10) return;
    list.push_back(id);
}

void Dino::OnDrop() {
    m_isStartDrag = false;
    if (_Station) _Station->ShowDropTargets(false, false);
    if (Guarded() || m_DinoState == DinoState::JumpOut || m_DinoState == DinoState::JumpIn) return;
    CloseDrag();
    if (!_isLose) PickNearestTarget();
    m_Over.clear();
    Platform* other = OtherPlatform.get();
    if (_DinoType == DinoType::Person) {
        if (_isLose || m_Swith) {
            AutoSelectSeat();
        } else if (!other) {
        } else if (other->_DinoID != Platform::kFree) {
            AutoSelectSeat();
        } else {
            Station* station = _Station ? _Station.get() : other->_Station.get();
            if (station) std::erase(station->_PlatformList, other->_PlatformID);
            other->_DinoID = Platform::kReserved;
            JumpIn(*other, DinoType::Person);
        }
        return;
    }
    if (_isLose) {
        AutoSelectSeat();
    } else if (m_Swith) {
        if (!other) return;
        if (other->_DinoID == Platform::kReserved) {
            _DinoState(DinoState::JumpOut);
            JumpOut(DinoType::Head);
        } else {
            other->_DinoID = Platform::kReserved;
            Swith(*other, DinoType::Head);
        }
    } else {
        if (!other) return;
        if (other->_DinoID != Platform::kFree) {
            _DinoState(DinoState::JumpOut);
            JumpOut(DinoType::Head);
        } else {
            other->_DinoID = Platform::kReserved;
            JumpIn(*other, DinoType::Head);
        }
    }
}

void Dino::OnClick() {
    if (Guarded() || m_DinoState == DinoState::JumpOut || m_DinoState == DinoState::JumpIn ||
        m_DinoState == DinoState::Drag)
        return;
    OpenDrag();
    if (_DinoType == DinoType::Head) {
        App::MgrAudio().Play("menu_select_1", false, 1, 1);
        Platform* seat = nullptr;
        if (_Bus && _Bus->CheckSeats())
            for (const Ref<Platform>& s : _Bus->_Seats)
                if (s && s->IsFree()) {
                    seat = s.get();
                    break;
                }
        if (seat) {
            _DinoState(DinoState::JumpOut);
            if (seat->_PlatformID == Platform::kDriverSeat) _Bus->ChangeDriverPos(_DinoID);
            RefreshPlatformData();
            seat->_DinoID = Platform::kReserved;
            JumpIn(*seat, DinoType::Head);
        } else {
            transform().localPosition({0, 0, 0});
            if (CurrentAnimation() == "dengdai") PlayOnce("dianjixiaoguo", "dengdai");
        }
        return;
    }
    if (CurrentAnimation() != "chengkedaiji") return;
    App::MgrAudio().Play("menu_select_1", false, 1, 1);
    static const char* const kJoys[] = {"chengkechangshijiandengdai2", "chengkechangshijiandengdai", "chaojikaixin",
                                        "chengkekaixin"};
    PlayOnce(kJoys[Random::Range(0, 4)], "chengkedaiji");
}

// --- moves ---

void Dino::LandInSeat(Ref<Platform> seat) {
    if (!seat) return;
    if (m_Jump) FinishHop();
    _DinoType = DinoType::Person;
    seat->_Dino = this;
    seat->_DinoID = _DinoID;
    _DinoState(DinoState::CarInIdle);
    SelfPlatform = seat;
    _isLose = true;
    Switch(m_PolCo, true);
    _TargetPos = {};
}

void Dino::JumpIn(Platform& platform, DinoType dinotype) {
    Ref<Platform> target(platform);
    Ref<Dino> self(*this);
    CloseDrag();
    if (dinotype == DinoType::Head) {
        Switch(m_CirCo, false);
        _DinoState(DinoState::JumpIn);
        if (platform._DinoPos) transform().SetParent(&platform._DinoPos->transform(), true);
        if (platform._PlatformID == Platform::kDriverSeat && _Bus) _Bus->ChangeDriverPos(_DinoID);
        _TargetPos = platform._DinoPos ? platform._DinoPos->transform().position() : platform.transform().position();
        Jump(_TargetPos);
        App::MgrTool().YieldMethod(entity(), _Time, [self, target] {
            if (self) self->LandInSeat(target);
        });
        return;
    }
    _DinoState(DinoState::JumpIn);
    if (platform._DinoPos) transform().SetParent(&platform._DinoPos->transform(), true);
    Switch(m_PolCo, false);
    TweenPosition::Begin(entity(), 0.5f, {0, 0, 0});
    TweenScale::Begin(entity(), 0.5f, {1, 1, 1});
    transform().localEulerAngles({0, 0, 0});
    App::MgrTool().YieldMethod(entity(), 0.5f, [self, target] {
        if (!self || !target) return;
        self->_DinoType = DinoType::Head;
        self->_DinoState(DinoState::HeadIdle);
        App::MgrAudio().Play("delete_confirm", false, 1, 1);
        target->_Dino = self;
        target->_DinoID = self->_DinoID;
        self->SelfPlatform = target;
        self->_isLose = true;
        Switch(self->m_CirCo, true);
        self->OpenDrag();
    });
}

void Dino::Swith(Platform& platform, DinoType dinotype) {
    if (dinotype != DinoType::Head) return;
    if (platform._PlatformID == Platform::kDriverSeat && _Bus) _Bus->ChangeDriverPos(_DinoID);
    if (platform._DinoPos) transform().SetParent(&platform._DinoPos->transform(), true);
    _TargetPos = platform._DinoPos ? platform._DinoPos->transform().position() : platform.transform().position();
    if (Dino* occupant = platform._Dino.get(); occupant && occupant != this) {
        occupant->transform().SetParent(nullptr, true);
        Switch(occupant->m_PolCo, false);
        occupant->_DinoType = DinoType::Head;
        occupant->JumpOut(DinoType::Head);
    }
    StartRoutine(IE_SwithHop(Ref<Platform>(platform)));
}

Routine Dino::IE_SwithHop(Ref<Platform> seat) {
    co_await NextFrame();
    Switch(m_CirCo, false);
    Jump(_TargetPos);
    co_await WaitForSeconds(_Time);
    LandInSeat(seat);
}

void Dino::JumpOut(DinoType dinotype) {
    App::MgrAudio().MultPlay("slide_up", 1, 1);
    if (dinotype != DinoType::Head && dinotype != DinoType::Person) return;
    _DinoState(DinoState::JumpOut);
    m_Jump = false;
    transform().SetParent(nullptr, true);
    if (Rigidbody2D* rb = body()) {
        rb->isKinematic(false);
        rb->gravityScale(2);
        // A little hop up first, so the child sees it leave rather than drop.
        rb->velocity({Random::Range(-1.5f, 1.5f), 6.f});
    }
    Switch(m_CirCo, false);
    Switch(m_PolCo, false);
    if (m_DragObject) Destroy(m_DragObject.get());
    m_DragObject.reset();
}

void Dino::AutoSelectSeat() { StartRoutine(IE_AutoSelectSeat()); }

Routine Dino::IE_AutoSelectSeat() {
    co_await NextFrame();
    if (!_Bus || !_Bus->CheckSeats()) {
        JumpOut(_DinoType);
        co_return;
    }
    const auto& seats = _Bus->_Seats;
    // Every seat is a candidate (buses with more than three seats have them all in reach); a
    // seat that is not free keeps a default distance of 100 + its place.
    std::vector<float> dist(std::max<size_t>(seats.size(), 3));
    for (size_t i = 0; i < dist.size(); ++i) dist[i] = 100 + float(i);
    Vec3 here = transform().position();
    for (size_t i = 0; i < seats.size(); ++i)
        if (seats[i] && seats[i]->IsFree()) {
            // Measured to the point the dinosaur would sit on: seat entities may all share the bus's origin.
            Entity& point = seats[i]->_DinoPos ? *seats[i]->_DinoPos : seats[i]->entity();
            dist[i] = Distance2D(here, point.transform().position());
        }
    // The nearest; ties go to the later seat; a hair's difference in the arithmetic is a tie.
    constexpr float kTie = 1e-3f;
    size_t chosen = 0;
    for (size_t i = 1; i < dist.size(); ++i)
        if (dist[i] < dist[chosen] + kTie) chosen = i;
    if (chosen == 0) _Bus->ChangeDriverPos(_DinoID);
    Platform* seat = chosen < seats.size() ? seats[chosen].get() : nullptr;
    if (!seat || !seat->_DinoPos) {
        JumpOut(DinoType::Person);
        co_return;
    }
    m_Parent = seat->_DinoPos;
    _TargetPos = m_Parent->transform().position();
    _DinoType = DinoType::Person;
    if (Distance2D(here, _TargetPos) > kSeatReach || !seat->IsFree()) {
        JumpOut(DinoType::Person);
        m_Parent.reset();
        co_return;
    }
    transform().SetParent(&m_Parent->transform(), true);
    seat->_DinoID = Platform::kReserved;
    Switch(m_PolCo, false);
    _DinoState(DinoState::JumpIn);
    Jump(_TargetPos);
    Ref<Platform> seatRef(*seat);
    co_await WaitForSeconds(_Time);
    if (m_Jump) FinishHop();
    transform().position(_TargetPos);
    SelfPlatform = seatRef;
    Init();
    m_Parent.reset();
}

void Dino::Jump(Vec3 pos) {
    if (Rigidbody2D* rb = body()) rb->isKinematic(true);
    float T = _Time > 0 ? _Time : 0.02f;
    Vec3 p = transform().position();
    m_Gravity = {};
    m_Speed = {(pos.x - p.x) / T, (pos.y - p.y) / T - 0.5f * _G * T, 0};
    m_dtime = 0;
    m_Jump = true;
    // It hops onto its new point: upright there, and growing or shrinking to the point's size
    // (seat points are smaller than platform points) on the way.
    transform().localEulerAngles({0, 0, 0});
    TweenScale::Begin(entity(), T, {1, 1, 1})->method = UITweener::Method::EaseOut;
}

void Dino::FixedUpdate() {
    if (!m_Jump) return;
    float dt = Time::fixedDeltaTime();
    m_dtime += dt;
    m_Gravity.y = _G * m_dtime;
    transform().Translate(m_Speed * dt);
    transform().Translate(m_Gravity * dt);
    if (Distance2D(transform().position(), _TargetPos) < 0.5f && m_dtime > 0.9f * _Time) FinishHop();
}

void Dino::FinishHop() {
    m_Jump = false;
    transform().localPosition({0, 0, 0});
    transform().localEulerAngles({0, 0, 0});
    StartRoutine(IE_Land());
    App::MgrAudio().Play("simple-confirm-button", false, 1, 1);
    Ref<Dino> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.2f, [self] {
        if (self && !self->IsStationExitView() && self->m_DragObject) self->OpenDrag();
    });
}

Routine Dino::IE_Land() {
    // A landing squash that keeps the volume, then back to its point's size.
    TweenScale::Begin(entity(), 0.06f, {1.15f, 0.85f, 1});
    co_await WaitForSeconds(0.06f);
    TweenScale::Begin(entity(), 0.1f, {1, 1, 1})->method = UITweener::Method::EaseOut;
}

// --- fall-off return ---

// Seen again while waiting or seated (it was only out of the picture for a moment): back to
// its state's drawing order, so it does not stay hidden behind the bus or its cloud.
void Dino::OnVisible() {
    if (m_DinoState == DinoState::HeadIdle) SetSortingOrder(30);
    else if (m_DinoState == DinoState::CarInIdle) SetSortingOrder(50);
}

void Dino::OnInvisible() {
    if (entity().destroying() || !_Station || _Station->m_isExitView) return;
    if (Rigidbody2D* rb = body()) rb->isKinematic(true);
    SetSortingOrder(-500);
    if (m_DinoState == DinoState::HeadIdle || m_DinoState == DinoState::CarInIdle) return;
    // Every cloud taken: back in the bus instead, so no dinosaur is ever lost.
    if (!_Station->AddDino(_DinoID)) _Station->SeatDino(_DinoID);
    App::MgrPrefab().Unload(&entity(), 0);
}

}  // namespace sr
