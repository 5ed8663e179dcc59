// One fixed step of the driving scene's physics: a two-wheeled car driven by wheel torque on
// a bumpy chain slope, plus 200 dynamic bodies tumbling into a pile. The same world is built
// once through the engine's components and once on raw Box2D, and both run in this program,
// so the wrapper's cost (pose sync both ways, contact records and enter/stay/exit dispatch to
// components) reads as a ratio: BM_WrapperOverRaw's "ratio" counter; the target is < 1.2.
// BM_RoadWrapperOverRaw does the same for the bus alone on a 5,000-vertex road.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace sr::bench {

constexpr int kBodies = 200;
constexpr int kStepsPerEpisode = 250;  // 5 s: falling, piling up, coming to rest
// Only the raw worlds are stepped by this value. EngineStep passes no step length, so the engine's
// own fixed step has to be equal to it for the ratio to compare the same simulated time.
constexpr float kDt = 0.02f;
// Applied to each wheel on every step. In Box2D a negative torque turns clockwise, which rolls the
// car towards +x and up the slope.
constexpr float kTorque = -25;

// Points run from x = 60 down to -30, 181 of them. A Box2D chain is solid on one side, to the
// right of its direction of travel, so going leftwards puts the solid side up; reversed, bodies
// would fall through.
std::vector<b2Vec2> Slope() {
    std::vector<b2Vec2> pts;
    for (float x = 60; x >= -30; x -= 0.5f)
        pts.push_back({x, x <= 0 ? 0.f : x * 0.15f + 0.12f * std::sin(x * 2.5f)});
    return pts;
}
// Rows of 20 from the left, shifted by 0, 0.05 or 0.1 so that columns do not stack exactly. Body
// 23 is column 3, row 1, shift 0.1: x = -25 + 1.8 + 0.1 = -23.1, y = 1.7. The last column ends at
// about -13.5, still on the flat part.
b2Vec2 PilePosition(int i) { return {-25.f + float(i % 20) * 0.6f + 0.05f * float(i % 3), 1.f + float(i / 20) * 0.7f}; }
bool IsBall(int i) { return i % 2 == 0; }

// --- through the engine ---

struct WheelDrive : Component {
    // Filled in by the builders after the component is added; FixedUpdate skips an entry that is
    // empty.
    Ref<Rigidbody2D> wheels[2];
    // The engine's counterpart of the ApplyTorque loop in RawWorld::Step and RawRoad::Step: same
    // torque, once per wheel per step.
    void FixedUpdate() override {
        for (auto& w : wheels)
            if (w) w->AddTorque(kTorque);
    }
};

// Hears every contact, as level props with relays do.
struct Bumper : Component {
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
    void OnCollisionStay2D(const Collision2D&) override { ++hits; }
};

// Sizes, positions, friction and masses are repeated by hand in RawWorld. A change to one must be
// made in the other, or the ratio compares two different worlds.
void BuildWithComponents() {
    Entity* ground = Entity::Create("ground");
    auto* chain = ground->AddComponent<ChainCollider2D>();
    for (b2Vec2 p : Slope()) chain->points.push_back({p.x, p.y});
    chain->Refresh();

    Entity* car = Entity::Create("car");
    car->transform().position({-5, 1.5f, 0});
    auto* rb = car->AddComponent<Rigidbody2D>();
    auto* box = car->AddComponent<BoxCollider2D>();
    box->size = {2.4f, 0.5f};
    box->Refresh();
    rb->mass(6);
    auto* drive = car->AddComponent<WheelDrive>();
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -0.9f : 0.9f;
        Entity* w = Entity::Create(i == 0 ? "LeftWheel" : "RightWheel", car);
        w->transform().position({-5 + x, 0.95f, 0});
        auto* wb = w->AddComponent<Rigidbody2D>();
        auto* c = w->AddComponent<CircleCollider2D>();
        c->radius = 0.4f;
        c->friction = 1.5f;
        c->Refresh();
        wb->mass(1);
        auto* j = car->AddComponent<WheelJoint2D>();
        // The joint stays disabled while its body, anchor and suspension are filled in, and is
        // enabled only once they are all set.
        j->enabled(false);
        j->connectedBody = wb;
        // In the car's own frame: 1.5 - 0.55 = 0.95, the height of the wheel's centre, which is
        // where the raw joint is anchored too.
        j->anchor = {x, -0.55f};
        // The first two values are the damping ratio and the frequency in Hz, the reverse of their
        // order in the raw world's b2LinearStiffness call.
        j->suspension = {0.7f, 4, 90};
        j->enabled(true);
        drive->wheels[i] = wb;
    }
    for (int i = 0; i < kBodies; ++i) {
        Entity* e = Entity::Create("prop");
        b2Vec2 p = PilePosition(i);
        e->transform().position({p.x, p.y, 0});
        e->AddComponent<Rigidbody2D>();
        if (IsBall(i)) {
            auto* c = e->AddComponent<CircleCollider2D>();
            c->radius = 0.25f;
            c->Refresh();
        } else {
            auto* c = e->AddComponent<BoxCollider2D>();
            c->size = {0.5f, 0.5f};
            c->Refresh();
        }
        // Gives 20 of the 200 props a contact listener. Every multiple of ten is even, so all of
        // them are balls.
        if (i % 10 == 0) e->AddComponent<Bumper>();
    }
}

// Component FixedUpdate runs before the physics step so that the wheel torque counts in the same
// step, as in the raw Step, where ApplyTorque precedes world.Step.
void EngineStep() {
    Time::BeginFixedStep();
    Scene::Get().FixedUpdate();
    PhysicsWorld::Current()->FixedStep();
    Time::EndFixedStep();
}

// --- raw Box2D ---

struct RawWorld {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* wheels[2] = {};
    RawWorld() {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        std::vector<b2Vec2> pts = Slope();
        b2ChainShape chain;
        // The last two arguments are the ghost vertices beyond each end, made by extending the end
        // segments in a straight line. At the left end, -29.5 and -30 give -30.5, so the chain's
        // ends act as if the ground went on.
        chain.CreateChain(pts.data(), int32(pts.size()), pts[0] + (pts[0] - pts[1]),
                          pts.back() + (pts.back() - pts[pts.size() - 2]));
        b2FixtureDef cf;
        // CreateFixture clones the shape, so a local one is enough here and for the bodies below.
        cf.shape = &chain;
        cf.friction = 0.4f;
        ground->CreateFixture(&cf);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = {-5, 1.5f};
        bd.angularDamping = 0.05f;
        b2Body* car = world.CreateBody(&bd);
        b2PolygonShape box;
        // SetAsBox takes half extents: 1.2 by 0.25 is the component's 2.4 by 0.5 box.
        box.SetAsBox(1.2f, 0.25f);
        b2FixtureDef bf;
        bf.shape = &box;
        bf.density = 1;
        bf.friction = 0.4f;  // Collider2D's default
        car->CreateFixture(&bf);
        // Must follow CreateFixture, which recomputes the body's mass from its shapes when the
        // density is above zero and would undo the scaling.
        ScaleMass(car, 6);
        for (int i = 0; i < 2; ++i) {
            float x = i == 0 ? -0.9f : 0.9f;
            b2BodyDef wd;
            wd.type = b2_dynamicBody;
            wd.position = {-5 + x, 0.95f};
            wd.angularDamping = 0.05f;
            wheels[i] = world.CreateBody(&wd);
            b2CircleShape c;
            c.m_radius = 0.4f;
            b2FixtureDef f;
            f.shape = &c;
            f.density = 1;
            f.friction = 1.5f;
            wheels[i]->CreateFixture(&f);
            ScaleMass(wheels[i], 1);
            b2WheelJointDef j;
            j.Initialize(car, wheels[i], wheels[i]->GetPosition(), {0, 1});
            // Turns 4 Hz and a damping ratio of 0.7 into stiffness and damping from the masses of
            // both bodies, so both must be scaled first. With 6 and 1 the effective mass is 6/7,
            // giving a stiffness of about 541 and a damping of about 30.
            b2LinearStiffness(j.stiffness, j.damping, 4, 0.7f, car, wheels[i]);
            world.CreateJoint(&j);
        }
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef pd;
            pd.type = b2_dynamicBody;
            pd.position = PilePosition(i);
            pd.angularDamping = 0.05f;  // Rigidbody2D's default angular drag
            b2Body* b = world.CreateBody(&pd);
            b2FixtureDef f;
            f.density = 1;
            f.friction = 0.4f;
            b2CircleShape c;
            c.m_radius = 0.25f;
            b2PolygonShape s;
            s.SetAsBox(0.25f, 0.25f);
            // The casts give both branches one type; the two shape pointers have no common type of
            // their own.
            f.shape = IsBall(i) ? static_cast<b2Shape*>(&c) : static_cast<b2Shape*>(&s);
            b->CreateFixture(&f);
            ScaleMass(b, 1);
        }
    }
    // Sets the mass and scales the rotational inertia by the same factor, as if the density had
    // changed. A 0.5 by 0.5 box of density 1 weighs 0.25; for mass 1, k = 4 and its inertia goes
    // from about 0.0104 to 0.0417. The body needs a fixture with density first, since k divides by
    // the present mass.
    static void ScaleMass(b2Body* b, float mass) {
        b2MassData md;
        b->GetMassData(&md);
        float k = mass / md.mass;
        // Box2D gives and takes inertia about the body's origin. The offset term is removed before
        // scaling the part about the centre of mass, then added back with the new mass.
        md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * k + mass * b2Dot(md.center, md.center);
        md.mass = mass;
        b->SetMassData(&md);
    }
    void Step() {
        // Box2D clears forces after each step by default, so the torque is given anew every time;
        // true also wakes a sleeping wheel.
        for (b2Body* w : wheels) w->ApplyTorque(kTorque, true);
        world.Step(kDt, 8, 3);
    }
};

using Clock = std::chrono::steady_clock;

// One episode of `steps` steps on a fresh raw Box2D world, in seconds.
template <class Raw>
double RawEpisode(int steps) {
    // Built before the clock starts and destroyed after the elapsed time is read, so only the
    // steps are timed.
    Raw raw;
    auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) raw.Step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The same through the engine: `build` makes the world as entities and components.
double EngineEpisode(void (*build)(), int steps) {
    // Needs a live EngineHarness, which the calling benchmark holds. Clearing first keeps leftover
    // entities out of the measured world; the second Clear comes after the clock is read.
    Scene::Get().Clear();
    build();
    auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) EngineStep();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    Scene::Get().Clear();
    return s;
}

// Alternating episodes, so both see the same machine state; ratio = engine / raw.
template <class Raw>
void WrapperOverRaw(benchmark::State& state, void (*build)(), int steps) {
    EngineHarness h;
    double raw = 0, wrapped = 0;
    for (auto _ : state) {
        double r = RawEpisode<Raw>(steps);
        double w = EngineEpisode(build, steps);
        raw += r;
        wrapped += w;
        // Building and clearing are left out of the reported time, which is why these benchmarks
        // are registered with UseManualTime.
        state.SetIterationTime(r + w);
    }
    // Seconds over all episodes to microseconds per step: 0.5 s in 4 iterations of 250 steps is
    // 500 us. In the ratio below both divisors cancel out.
    state.counters["raw_us_per_step"] = raw / double(state.iterations()) / steps * 1e6;
    state.counters["engine_us_per_step"] = wrapped / double(state.iterations()) / steps * 1e6;
    state.counters["ratio"] = wrapped / raw;
}

double RawEpisode() { return RawEpisode<RawWorld>(kStepsPerEpisode); }
double EngineEpisode() { return EngineEpisode(&BuildWithComponents, kStepsPerEpisode); }

void BM_RawBox2DStep(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        double s = RawEpisode();
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["us_per_step"] = total / double(state.iterations()) / kStepsPerEpisode * 1e6;
}
BENCHMARK(BM_RawBox2DStep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_EngineStep(benchmark::State& state) {
    EngineHarness h;
    double total = 0;
    for (auto _ : state) {
        double s = EngineEpisode();
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["us_per_step"] = total / double(state.iterations()) / kStepsPerEpisode * 1e6;
}
BENCHMARK(BM_EngineStep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_WrapperOverRaw(benchmark::State& state) {
    WrapperOverRaw<RawWorld>(state, &BuildWithComponents, kStepsPerEpisode);
}
BENCHMARK(BM_WrapperOverRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4);

// --- a long road: a 5,000-vertex chain and the bus alone on it ---
// Nothing else moves, so what the wrapper adds per step (noticing changed fields and moved
// entities, the contact records of two wheels) shows against Box2D's own cost for the road.

constexpr int kRoadVertices = 5000;
// 10 s of simulated time at 0.02 s a step.
constexpr int kRoadSteps = 500;

// Spans x = -10 to 2489.5. The two waves add up to at most 0.4 in height, so the bus, whose wheels
// start with their lowest point at 0.9, drops onto the road without overlapping it.
std::vector<b2Vec2> Road() {
    std::vector<b2Vec2> pts;
    for (int i = kRoadVertices - 1; i >= 0; --i) {  // right to left: solid side up
        float x = -10.f + float(i) * 0.5f;
        pts.push_back({x, 0.3f * std::sin(x * 0.4f) + 0.1f * std::sin(x * 1.7f)});
    }
    return pts;
}

void BuildBusWithComponents() {
    Entity* ground = Entity::Create("road");
    auto* chain = ground->AddComponent<ChainCollider2D>();
    for (b2Vec2 p : Road()) chain->points.push_back({p.x, p.y});
    chain->Refresh();
    Entity* bus = Entity::Create("bus");
    bus->transform().position({0, 2, 0});
    auto* rb = bus->AddComponent<Rigidbody2D>();
    auto* box = bus->AddComponent<BoxCollider2D>();
    box->size = {2.4f, 0.8f};
    box->Refresh();
    rb->mass(6);
    auto* drive = bus->AddComponent<WheelDrive>();
    bus->AddComponent<Bumper>();  // the bus hears its touches, as the game's bus does
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -0.9f : 0.9f;
        Entity* w = Entity::Create(i == 0 ? "LeftWheel" : "RightWheel", bus);
        w->transform().position({x, 1.3f, 0});
        auto* wb = w->AddComponent<Rigidbody2D>();
        auto* c = w->AddComponent<CircleCollider2D>();
        c->radius = 0.4f;
        c->friction = 1.5f;
        c->Refresh();
        wb->mass(1);
        auto* j = bus->AddComponent<WheelJoint2D>();
        j->enabled(false);
        j->connectedBody = wb;
        // 2 - 0.7 = 1.3, the height of the wheel's centre.
        j->anchor = {x, -0.7f};
        j->suspension = {0.7f, 4, 90};
        j->enabled(true);
        drive->wheels[i] = wb;
    }
}

// Mirrors BuildBusWithComponents value by value and has to change along with it. It has no contact
// listener, so the cost of telling the Bumper about touches falls on the engine's side alone.
struct RawRoad {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* wheels[2] = {};
    RawRoad() {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        std::vector<b2Vec2> pts = Road();
        b2ChainShape chain;
        chain.CreateChain(pts.data(), int32(pts.size()), pts[0] + (pts[0] - pts[1]),
                          pts.back() + (pts.back() - pts[pts.size() - 2]));
        b2FixtureDef cf;
        cf.shape = &chain;
        cf.friction = 0.4f;
        ground->CreateFixture(&cf);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = {0, 2};
        bd.angularDamping = 0.05f;
        b2Body* bus = world.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(1.2f, 0.4f);
        b2FixtureDef bf;
        bf.shape = &box;
        bf.density = 1;
        bf.friction = 0.4f;
        bus->CreateFixture(&bf);
        // The 2.4 by 0.8 box weighs 1.92 at density 1, so the factor here is 3.125.
        RawWorld::ScaleMass(bus, 6);
        for (int i = 0; i < 2; ++i) {
            float x = i == 0 ? -0.9f : 0.9f;
            b2BodyDef wd;
            wd.type = b2_dynamicBody;
            wd.position = {x, 1.3f};
            wd.angularDamping = 0.05f;
            wheels[i] = world.CreateBody(&wd);
            b2CircleShape c;
            c.m_radius = 0.4f;
            b2FixtureDef f;
            f.shape = &c;
            f.density = 1;
            f.friction = 1.5f;
            wheels[i]->CreateFixture(&f);
            RawWorld::ScaleMass(wheels[i], 1);
            b2WheelJointDef j;
            j.Initialize(bus, wheels[i], wheels[i]->GetPosition(), {0, 1});
            b2LinearStiffness(j.stiffness, j.damping, 4, 0.7f, bus, wheels[i]);
            world.CreateJoint(&j);
        }
    }
    void Step() {
        for (b2Body* w : wheels) w->ApplyTorque(kTorque, true);
        world.Step(kDt, 8, 3);
    }
};

// The road's target is at most 1.2.
void BM_RoadWrapperOverRaw(benchmark::State& state) { WrapperOverRaw<RawRoad>(state, &BuildBusWithComponents, kRoadSteps); }
// Each iteration's time covers both episodes, 500 raw steps and 500 engine steps.
BENCHMARK(BM_RoadWrapperOverRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4);

}  // namespace sr::bench
