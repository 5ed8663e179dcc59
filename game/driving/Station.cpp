/*
 * Runs a bus stop from the opened view to the bus driving off. OpenPlatformSeat moves the view to
 * the bus, switches the bus's physics off and puts dinosaurs on randomly drawn platforms;
 * IE_ShowPlatform then reveals the platforms and sets m_checkinfo. That flag lets Update show the
 * exit button while the driver's seat is taken, and lets OnClickExit act. The click sets
 * m_isExitView, which SlowDown waits for, and IE_ExitStation gives physics and control back to the
 * bus. Delayed callbacks hold Refs and test them, since their targets can be gone by then.
 */
#include "game/driving/Station.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrScene.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Dino.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"
#include "game/menus/Detection.h"

namespace sr {

SR_COMPONENT(Station);

namespace {

constexpr Vec3 kZero{0, 0, 0};
constexpr Vec3 kOne{1, 1, 1};

}  // namespace

void Station::Reflect(Fields& f) {
    f("_StationID", _StationID);
    f("_RefeshNum", _RefeshNum);
    f("_ExitButton", _ExitButton);
    f("_FingerGuiding", _FingerGuiding);
    f("_Platforms", _Platforms);
    f("_DinoIDs", _DinoIDs);
    f.state("_Bus", _Bus);
    f.state("_DinoIDList", _DinoIDList);
    f.state("_PlatformList", _PlatformList);
    f.state("m_isExitView", m_isExitView);
    f.state("m_checkinfo", m_checkinfo);
    f.state("m_StationMode", m_StationMode);
    f.state("m_ButtonType", m_ButtonType);
    MgrAudio::Plays(f, {"box-appear_1", "button_press"});
    // Stays after the `_DinoIDs` field above, so that the prefab names are built from the list as
    // that field leaves it.
    for (int32_t id : _DinoIDs) f.places("Prefabs/dino_" + std::to_string(id));
}

// The bus's seats without the null ones, so callers can use the pointers untested. It is collected
// anew on each call and is empty when there is no bus.
std::vector<Platform*> Station::Seats() const {
    std::vector<Platform*> out;
    if (!_Bus) return out;
    for (const Ref<Platform>& s : _Bus->_Seats)
        if (s) out.push_back(s.get());
    return out;
}

void Station::Start() {
    Ref<Entity> button = _ExitButton;
    Detection::DetectionDeviceModel([button] {
        if (button) button->transform().localPosition({-4, 2, 0});
    });
    m_isExitView = false;
    if (!_ExitButton) {
        Log::Warning("Station " + entity().name + ": no _ExitButton; the bus can not leave this stop");
        return;
    }
    m_ExitButtonCo = _ExitButton->GetComponent<Collider2D>();
    UIEventListener::Get(*_ExitButton)->onClick.Add(*this, [this](Entity&) { OnClickExit(); });
}

// --- modes and the button ---

void Station::_StationMode(StationMode mode) {
    // Asking for the current mode again does nothing, so the gestures and the wheel hold are
    // switched once per change.
    if (mode == m_StationMode) return;
    Rigidbody2D* rb = _Bus ? _Bus->body() : nullptr;
    if (mode == StationMode::EnterStation) {
        MgrTool::CloseGestures(true);
        if (rb) {
            rb->isKinematic(true);
            rb->drag(1);
            rb->simulated(false);
        }
        if (_Bus) _Bus->HoldWheels(true);
    } else if (mode == StationMode::ExitStation) {
        MgrTool::OpenGestures(true);
        if (rb) {
            rb->drag(0);
            rb->isKinematic(false);
            // Also releases the rotation that SlowDown::OpenView froze; EnterStation itself does
            // not freeze it.
            rb->freezeRotation(false);
            rb->simulated(true);
        }
        if (_Bus) _Bus->HoldWheels(false);
    }
    m_StationMode = mode;
}

void Station::_ButtonType(ButtonType type) {
    // Update asks for a type every frame; without this return the scale tween would begin again
    // each time and the button would never finish growing.
    if (type == m_ButtonType) return;
    m_ButtonType = type;
    if (!_ExitButton) return;
    if (type == ButtonType::ShowButton) {
        TweenScale* t = TweenScale::Begin(*_ExitButton, 0.5f, kOne);
        t->method = UITweener::Method::BounceOut;
        Ref<Station> self(*this);
        // The collider comes on only when the 0.5 s growth is over, so the button cannot be
        // clicked while it is still opening. Hiding works the other way round: the collider goes
        // off at once.
        App::MgrTool().YieldMethod(entity(), 0.5f, [self] {
            // Still wanted: a quick drag out of the driver's seat may have hidden it again.
            if (self && self->m_ButtonType == ButtonType::ShowButton && self->m_ExitButtonCo && !self->m_isExitView)
                self->m_ExitButtonCo->enabled(true);
        });
    } else if (type == ButtonType::HideButton) {
        TweenScale::Begin(*_ExitButton, 0.5f, kZero);
        if (m_ExitButtonCo) m_ExitButtonCo->enabled(false);
    }
}

void Station::Update() {
    // m_checkinfo is set at the end of IE_ShowPlatform and cleared by the exit click, so the
    // button follows the seat only between those two. Seat 0 counts as the driver's seat.
    if (!m_checkinfo || !_Bus || _Bus->_Seats.empty()) return;
    const Ref<Platform>& driverSeat = _Bus->_Seats[0];
    bool empty = !driverSeat || driverSeat->IsFree();
    _ButtonType(empty ? ButtonType::HideButton : ButtonType::ShowButton);
}

// --- opening ---

void Station::OpenPlatformSeat() {
    _Bus = Mgr_Exp::SceneBus();
    if (_Bus) {
        // The view is made at the origin; its platforms stand beside the bus where it stopped.
        Entity& body = _Bus->_Body ? *_Bus->_Body : _Bus->entity();
        Vec3 at = body.transform().position();
        transform().position({at.x, at.y, 0});
    }
    // Laid out in the camera's view now, before dinosaurs and the hand hint are put on it.
    for (UIAnchor* a : entity().GetComponentsInChildren<UIAnchor>(true)) a->Apply();
    _StationMode(StationMode::EnterStation);
    if (_ExitButton) _ExitButton->transform().localScale(kZero);
    if (m_ExitButtonCo) m_ExitButtonCo->enabled(false);
    PlaceDinos();
    if (_Bus) {
        // Stays off for the whole stop; IE_ExitStation turns it on again just before the body is
        // simulated.
        if (Collider2D* c = _Bus->GetComponent<Collider2D>()) c->enabled(false);
        if (_Bus->_Dino) _Bus->_Dino->_DinoState(Dino::DinoState::CarInIdle);
    }
    Ref<Station> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.2f, [self] {
        if (self) self->StartRoutine(self->IE_ShowPlatform());
    });
}

// Fills the two lists that PlaceOne draws from, ties the seats and riders to this station, then
// places the newcomers. The lists have to be complete before the first draw.
void Station::PlaceDinos() {
    _DinoIDList = _DinoIDs;
    _PlatformList.clear();
    for (const Ref<Platform>& p : _Platforms)
        if (p) _PlatformList.push_back(p->_PlatformID);
    for (Platform* seat : Seats()) {
        seat->_Station = this;
        if (seat->IsFree() || !seat->_Dino) continue;
        if (Rigidbody2D* rb = seat->_Dino->body()) rb->isKinematic(true);
        seat->_Dino->_Station = this;
    }
    // A dinosaur already riding must not turn up on a platform as well: with `_DinoIDs` 1, 2, 3, 4
    // and dinosaur 2 on the bus, the draw is among 1, 3 and 4.
    if (_Bus)
        for (const Ref<Dino>& d : _Bus->_DinoList)
            if (d) std::erase(_DinoIDList, d->_DinoID);
    // Stop 1 takes its number from `_RefeshNum`, a negative one counting as zero. Elsewhere the
    // draw is 0 to 8, the upper bound being left out as the index draws in PlaceOne need, so three
    // values in nine give one dinosaur and the other six give two.
    int count = 0;
    if (_StationID == 1)
        count = std::max(0, _RefeshNum);
    else
        count = Random::Range(0, 9) < 3 ? 1 : 2;
    for (int i = 0; i < count; ++i) PlaceOne();
}

// Draws one platform and one dinosaur, each at random from what is left, so no list entry is used
// twice in a stop. With either list empty it only logs.
void Station::PlaceOne() {
    if (_PlatformList.empty() || _DinoIDList.empty()) {
        Log::Warning("Station " + entity().name + ": no free platform or dinosaur left to place");
        return;
    }
    size_t pi = size_t(Random::Range(0, int(_PlatformList.size())));
    size_t di = size_t(Random::Range(0, int(_DinoIDList.size())));
    int32_t platformID = _PlatformList[pi];
    int32_t dinoID = _DinoIDList[di];
    // Off the lists first: a platform whose dinosaur cannot come puts itself back.
    _PlatformList.erase(_PlatformList.begin() + std::ptrdiff_t(pi));
    _DinoIDList.erase(_DinoIDList.begin() + std::ptrdiff_t(di));
    for (const Ref<Platform>& p : _Platforms) {
        if (!p || p->_PlatformID != platformID) continue;
        p->_DinoID = Platform::kReserved;  // taken at once, before the dinosaur arrives
        p->InitDino(dinoID);
        if (_StationID == 1 && _FingerGuiding) {
            // Once per expedition; a scene without an expedition root shows it at every first stop.
            Mgr_Exp* exp = Mgr_Exp::Current();
            if (!exp || !exp->_FirstShowFingerGuiding) {
                if (exp) exp->_FirstShowFingerGuiding = true;
                // Local position is copied to local position, so the hand lands on the platform
                // only if both have the same parent space.
                _FingerGuiding->transform().localPosition(p->transform().localPosition());
                Ref<Entity> guide = _FingerGuiding;
                App::MgrTool().YieldMethod(entity(), 1.2f, [guide] {
                    if (guide) guide->SetActive(true);
                });
            }
        }
    }
}

// Puts a given dinosaur on a random platform still in the list, leaving `_DinoIDList` alone. False
// means that no platform was left and nothing was changed.
bool Station::AddDino(int32_t dinoID) {
    if (_PlatformList.empty()) return false;
    size_t pi = size_t(Random::Range(0, int(_PlatformList.size())));
    int32_t platformID = _PlatformList[pi];
    _PlatformList.erase(_PlatformList.begin() + std::ptrdiff_t(pi));
    for (const Ref<Platform>& p : _Platforms) {
        if (!p || p->_PlatformID != platformID) continue;
        p->_DinoID = Platform::kReserved;
        p->InitDino(dinoID);
    }
    return true;
}

// Takes the first free seat, in the bus's order, that has a place to sit. True means the seat is
// reserved and the prefab asked for; `_Dino` is filled in by the callback below.
bool Station::SeatDino(int32_t dinoID) {
    Platform* seat = nullptr;
    for (Platform* s : Seats())
        if (s->IsFree() && s->_DinoPos) {
            seat = s;
            break;
        }
    if (!seat) {
        Log::Warning("Station " + entity().name + ": no free platform or seat for dino_" + std::to_string(dinoID));
        return false;
    }
    // Reserved before the prefab is requested, so another call made in the meantime does not
    // choose this seat too. The callback replaces the mark with the real id.
    seat->_DinoID = Platform::kReserved;
    if (seat->_PlatformID == 11 && _Bus) _Bus->ChangeDriverPos(dinoID);
    Ref<Platform> seatRef(*seat);
    Ref<Station> self(*this);
    App::MgrPrefab().Create(seat->_DinoPos.get(), "dino_" + std::to_string(dinoID), Vec3{},
                            [seatRef, self](Entity& go) {
                                Dino* dino = go.GetComponent<Dino>();
                                if (!seatRef || !seatRef->_DinoPos || !dino) return;
                                go.transform().SetParent(&seatRef->_DinoPos->transform(), false);
                                go.transform().localScale({1, 1, 1});
                                go.transform().localPosition({0, 0, 0});
                                dino->_DinoType = Dino::DinoType::Person;  // Init seats it as a rider
                                dino->_Station = self.get();
                                seatRef->_Dino = dino;
                                seatRef->_DinoID = dino->_DinoID;
                            },
                            PrefabFrom::Auto);
    return true;
}

// Opens the platforms one after another, then lets the seated dinosaurs be dragged, then allows
// the exit. With four platforms that is 0.4 s, plus 1 s until dragging and another 1 s until
// m_checkinfo, 2.4 s in all; a null platform costs no time.
Routine Station::IE_ShowPlatform() {
    for (const Ref<Platform>& p : _Platforms) {
        if (!p) continue;
        App::MgrAudio().MultPlay("box-appear_1", 1, 1);
        p->ShowPlatform();
        p->_CheckCollider = true;
        co_await WaitForSeconds(0.1f);
    }
    co_await WaitForSeconds(1.f);
    for (Platform* seat : Seats()) {
        if (!seat->_Dino) continue;
        if (seat->_Dino->m_PolCo) seat->_Dino->m_PolCo->enabled(true);
        seat->_Dino->OpenDrag();
    }
    co_await WaitForSeconds(1.f);
    m_checkinfo = true;
}

// --- where to drop ---

void Station::ShowDropTargets(bool show, bool toSeats) {
    // Old rings go first, whatever is asked for, so a repeated call replaces them instead of
    // stacking a second set, and `show` false is simply a clear.
    for (const Ref<Entity>& r : m_DropRings)
        if (r) Destroy(r.get());
    m_DropRings.clear();
    if (!show || m_isExitView) return;
    std::vector<Platform*> targets = toSeats ? Seats() : std::vector<Platform*>{};
    if (!toSeats)
        for (const Ref<Platform>& p : _Platforms)
            if (p) targets.push_back(p.get());
    for (Platform* t : targets) {
        if (!t->IsFree() || !t->_DinoPos) continue;
        Entity* ring = Entity::Create("DropRing", t->_DinoPos.get());
        ring->transform().localPosition({0, 0.05f, 0});
        auto* sprite = ring->AddComponent<SpriteRenderer>();
        sprite->SetSprite("station/drop_ring");
        sprite->sortingOrder = toSeats ? 45 : 25;  // over the cabin or the cloud, under the dinosaurs
        auto* pulse = ring->AddComponent<TweenScale>();
        pulse->from = {0.9f, 0.9f, 1};
        pulse->to = {1.1f, 1.1f, 1};
        pulse->duration = 0.45f;
        pulse->method = UITweener::Method::EaseInOut;
        pulse->style = TweenStyle::PingPong;
        m_DropRings.emplace_back(ring);
    }
}

// The rings hang under the platforms' and seats' own places, and the seats belong to the bus, so
// they would not go away with the station.
void Station::OnDestroy() { ShowDropTargets(false, false); }

// --- leaving ---

void Station::OnClickExit() {
    // Cleared again a few lines down, so a second click does nothing and Update no longer touches
    // the button while it shakes and shrinks.
    if (!m_checkinfo) return;
    m_isExitView = true;
    ShowDropTargets(false, false);
    m_checkinfo = false;
    if (m_ExitButtonCo) Destroy(m_ExitButtonCo.get());
    m_ExitButtonCo.reset();
    if (_ExitButton) App::MgrTool().TweenShake(*_ExitButton, 0);
    StartRoutine(IE_ExitStation());
    Ref<Station> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.8f, [self] {
        if (!self) return;
        self->m_checkinfo = false;
        if (self->_ExitButton) TweenScale::Begin(*self->_ExitButton, 0.5f, kZero);
    });
    App::MgrAudio().Play("button_press", false, 1, 1);
}

namespace {

void HoldSeated(Platform& seat) {
    // A free or reserved seat has no settled rider to hold; one whose dinosaur is still arriving
    // is caught by the second pass in IE_ExitStation.
    if (!seat._Dino || seat._DinoID == Platform::kFree || seat._DinoID == Platform::kReserved) return;
    Dino& d = *seat._Dino;
    if (d.m_PolCo) d.m_PolCo->enabled(false);
    d.CloseDrag();
    if (Rigidbody2D* rb = d.body()) rb->isKinematic(true);
}

}  // namespace

// The departure in steps: riders are held, after 1.1 s the platforms close and the bus's physics
// returns, 0.5 s later it drives on AutoPilot, and 1 s after that the player has control, 2.6 s
// from the start. `_Bus` is tested again after each wait because it may have gone meanwhile.
Routine Station::IE_ExitStation() {
    for (const Ref<Platform>& p : _Platforms)
        if (p && p->_Dino && p->_Dino->m_CirCo) p->_Dino->m_CirCo->enabled(false);
    for (Platform* seat : Seats()) HoldSeated(*seat);
    co_await WaitForSeconds(1.1f);
    // Again: a dinosaur still on its way in has landed by now.
    for (Platform* seat : Seats()) HoldSeated(*seat);
    for (const Ref<Platform>& p : _Platforms)
        if (p) p->ClosePlatform();
    if (_Bus)
        if (Collider2D* c = _Bus->GetComponent<Collider2D>()) c->enabled(true);
    _StationMode(StationMode::ExitStation);
    if (_Bus) _Bus->RefreshDinoList();
    co_await WaitForSeconds(0.5f);
    if (_Bus) _Bus->_BusState(Bus::BusState::AutoPilot);
    co_await WaitForSeconds(1.f);
    if (!_Bus) co_return;
    _Bus->_BusState(Bus::BusState::LostController);
    _Bus->_BusState(Bus::BusState::Idle);
    _Bus->_ControlState(Bus::ControlState::PlayerControl);
    // A finger held through the exit (or pressed while the bus pulled out) drives on: nothing
    // would tell the child to lift it and press again.
    _Bus->TakeHeldFinger();
}

}  // namespace sr
