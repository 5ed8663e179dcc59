/*
 * Runs a bee attack from the knock to the return home. OnTriggerEnter2D records the bus, disables
 * the collider and starts IE_InstanceBees, which creates the bees one by one and hands each to
 * BeesFly for the chase and the horn countdown. IE_BackCellular ends the attack: it calls the bees
 * back, empties m_Bees and enables the collider again. The collider's enabled state is thus the
 * lock that keeps two attacks from sharing m_Bees.
 */
#include "game/events/creatures/Cellular.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenPosition.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/creatures/Bees.h"
#include "game/events/springs/Seated.h"

namespace sr {

SR_COMPONENT(Cellular);

namespace {
constexpr const char* kLoop = "bee_buzzing_loop";
constexpr const char* kGoAway = "bee_buzzing_go_away";
}  // namespace

void Cellular::Reflect(Fields& f) {
    f("_Parent", _Parent);
    f("_BeesInitTr", _BeesInitTr);
    f("_Beess", _Beess);
    f("_Bees", _Bees);
    f("_AddForce", _AddForce);
    f("_DeltaTime01", _DeltaTime01);
    f("_DeltaTime02", _DeltaTime02);
    f.state("m_Bees", m_Bees);
    f.state("m_Bus", m_Bus);
    f.state("m_Collider", m_Collider);
    f.state("m_isLoop", m_isLoop);
    if (!_Bees.empty()) f.places("Prefabs/" + _Bees);
    MgrAudio::Plays(f, {kLoop, kGoAway});
}

void Cellular::Start() { m_Collider = Ref<Collider2D>(GetComponent<Collider2D>()); }

Vec3 Cellular::Entrance() const { return _BeesInitTr ? _BeesInitTr->transform().position() : transform().position(); }

bool Cellular::Seen() const {
    const Renderer* r = GetComponent<Renderer>();
    return r && r->isVisible();
}

void Cellular::OnBecameVisible() { App::MgrAudio().Play(kLoop, true, 1, 1); }

void Cellular::OnBecameInvisible() {
    if (App::MgrAudio().IsPlaying(kLoop) && m_isLoop) {
        App::MgrAudio().DestroyAudio(kLoop, 0, false);
        m_isLoop = false;
    }
}

void Cellular::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus) || !m_Collider || !m_Collider->enabled()) return;
    Bus* bus = Mgr_Exp::SceneBus();
    if (!bus) return;
    m_Bus = Ref<Bus>(bus);
    // Lets the bus reach this comb as a HornScared, the base through which IE_BackCellular can be
    // started.
    bus->m_Cellular = Ref<HornScared>(static_cast<HornScared*>(this));
    // The push points away from the bus: with the bus at x = 3 and the comb at x = 5, d is -2 and
    // the force is +_AddForce, to the right.
    float d = other.entity().transform().position().x - transform().position().x;
    if (auto* body = GetComponent<Rigidbody2D>()) body->AddForce({d < 0 ? float(_AddForce) : -float(_AddForce), 0});
    StartRoutine(IE_InstanceBees());
    SurpriseSeated(*bus);
    Ref<Bus> b = m_Bus;
    App::MgrTool().YieldMethod(entity(), 2.f, [b] {
        if (b) b->CheckBusState();
    });
    m_Collider->enabled(false);
}

Routine Cellular::IE_InstanceBees() {
    for (const Ref<Bees>& b : _Beess) {
        if (!b) continue;
        // The interval is changed between None and Idle, so it is in place when idling starts
        // again. IE_BackCellular puts back 2 in the same way.
        b->_State(Bees::State::None);
        b->_Reaportime = 0.6f;
        b->_State(Bees::State::Idle);
    }
    // All slots must exist before the first bee is requested, because the creation callback stores
    // its bee by index.
    m_Bees.assign(kAttackBees, {});
    co_await WaitForSeconds(0.1f);
    for (int i = 0; i < kAttackBees; ++i) {
        Ref<Cellular> self(*this);
        App::MgrPrefab().Create(
            _Parent ? _Parent.get() : &entity(), _Bees,
            [self, i](Entity& go) {
                if (!self) return;
                auto* bee = go.GetComponent<Bees>();
                if (!bee) {
                    Log::Error("Cellular: the bee template has no Bees");
                    return;
                }
                self->m_Bees[size_t(i)] = Ref<Bees>(bee);
                App::MgrAudio().MultPlay(kGoAway, 1, 1);
                Vec3 at = self->Entrance();
                go.transform().position(at);
                // The upper bound is exclusive for integers: X and Y are -2 to 2, and s is 5 to 9,
                // giving a scale of 0.5 to 0.9. A bee heading left keeps a positive x scale;
                // otherwise it is mirrored.
                int X = Random::Range(-2, 3), Y = Random::Range(-2, 3), s = Random::Range(5, 10);
                bee->scaleRate = float(s) * 0.1f;
                go.transform().localScale(Vec3{X < 0 ? 1.f : -1.f, 1, 1} * bee->scaleRate);
                TweenPosition::Begin(go, 0.5f, at + Vec3{float(X), float(Y), 0}, true);
                self->BeesFly(*bee);
            },
            PrefabFrom::Auto);
        co_await WaitForSeconds(0.1f);
    }
}

void Cellular::BeesFly(Bees& bee) {
    Ref<Cellular> self(*this);
    Ref<Bees> b(bee);
    // The 0.8 s outlast the 0.5 s tween out of the entrance, so the chase starts from a bee at
    // rest. The offset spreads the bees over the bus: -2 to 2 across and -1 to 1.5 up, in steps of
    // 0.5.
    App::MgrTool().YieldMethod(entity(), 0.8f, [self, b] {
        if (!self || !b) return;
        b->_Cellular = self;
        b->_Offest = {0.5f * float(Random::Range(-4, 5)), 0.5f * float(Random::Range(-2, 4)), 0};
        if (self->m_Bus) b->_Target = self->m_Bus->_Body;
        b->_State(Bees::State::Fly);
    });
    StartRoutine(IE_Horn());
}

// BeesFly starts one of these for each bee. With the default delays the horn is shown 5 s after
// that bee's launch and sounds by itself at 9 s unless it was pressed.
Routine Cellular::IE_Horn() {
    co_await WaitForSeconds(float(_DeltaTime01));
    if (m_Bus) m_Bus->ShowHorn();
    co_await WaitForSeconds(float(_DeltaTime02));
    if (m_Bus && !m_Bus->isOnClickHorn) m_Bus->SoundHorn();
}

Routine Cellular::IE_BackCellular() {
    // The loop waits while it walks m_Bees, so the list must not be refilled meanwhile; the
    // disabled collider sees to that. Eight waits of up to 0.2 s add at most 1.6 s, and the 3 s
    // below leave the last bee time to get home.
    for (const Ref<Bees>& b : m_Bees) {
        co_await WaitForSeconds(Random::Range(0.f, 0.2f));
        if (!b) continue;
        App::MgrAudio().MultPlay(kGoAway, 1, 1);
        b->BackCellular(Entrance());
        b->_State(Bees::State::None);
    }
    co_await WaitForSeconds(3);
    // A comb in view keeps buzzing, and m_isLoop lets OnBecameInvisible stop the sound later. Out
    // of view that event has already passed, so the sound is stopped here.
    if (!App::MgrAudio().IsPlaying(kLoop) || Seen()) {
        m_isLoop = true;
    } else {
        App::MgrAudio().DestroyAudio(kLoop, 0, false);
        m_isLoop = false;
    }
    for (const Ref<Bees>& b : m_Bees)
        if (b) Destroy(&b->entity());
    // Emptied before the collider comes back on, since from then on a new attack may fill the
    // list.
    m_Bees.clear();
    if (m_Collider) m_Collider->enabled(true);
    for (const Ref<Bees>& b : _Beess) {
        if (!b) continue;
        b->_State(Bees::State::None);
        b->_Reaportime = 2;
        b->_randomTime = 0;
        b->_State(Bees::State::Idle);
        // Waits of 0, 0.1 or 0.2 s keep the comb's bees from idling in step.
        co_await WaitForSeconds(0.1f * float(Random::Range(0, 3)));
    }
}

}  // namespace sr
