/*
 * Steps the Box2D world, keeps it and the entities in agreement, and turns contacts into component
 * hooks. A step takes entity changes in, runs Box2D, writes poses back, looks for triggers met by
 * kinematic bodies and then dispatches. Contacts from Box2D and from the kinematic pass meet in
 * Touch, which keeps one record per pair of colliders and queues Enter and Exit events. Hooks run
 * later, from Dispatch or Flush, when Box2D's own step has returned and they may change the world.
 * m_inStep and m_dispatching keep Flush and scene teardown from cutting in.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scratch.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/MovedProxies.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr {

SR_ENGINE_SYSTEM(PhysicsWorld);

namespace {
PhysicsWorld* g_current = nullptr;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

static_assert(b2_maxManifoldPoints <= 2, "PhysicsWorld::Event holds at most two contact points");

// Box2D calls this in the middle of its step, and also when destroying a fixture ends a contact.
// The world may be locked then, so nothing is told here; Touch only records and queues.
struct PhysicsWorld::Listener final : b2ContactListener {
    PhysicsWorld& w;
    explicit Listener(PhysicsWorld& world) : w(world) {}
    void BeginContact(b2Contact* c) override { Relay(c, true); }
    void EndContact(b2Contact* c) override { Relay(c, false); }
    void Relay(b2Contact* c, bool begin) {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (a && b && a != b) w.Touch(c, *a, *b, begin, false);
    }
};

struct PhysicsWorld::Filter final : b2ContactFilter {
    PhysicsWorld& w;
    explicit Filter(PhysicsWorld& world) : w(world) {}
    // This replaces Box2D's own category, mask and group test. A fixture with no collider behind
    // it collides with everything.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        return !a || !b || w.ShouldCollide(*a, *b);
    }
};

// Box2D calls this for joints and fixtures that go implicitly with their body, not for those
// destroyed by a direct call. Without it the components would keep dangling pointers. The m_joint
// comparison spares a component that already holds a different joint.
struct PhysicsWorld::Goodbye final : b2DestructionListener {
    void SayGoodbye(b2Joint* j) override {
        if (auto* joint = reinterpret_cast<Joint2D*>(j->GetUserData().pointer); joint && joint->m_joint == j)
            joint->m_joint = nullptr;
    }
    void SayGoodbye(b2Fixture* f) override {
        if (Collider2D* c = ColliderOf(f)) std::erase(c->m_fixtures, f);
    }
};

PhysicsWorld::PhysicsWorld()
    : m_listener(std::make_unique<Listener>(*this)),
      m_filter(std::make_unique<Filter>(*this)),
      m_goodbye(std::make_unique<Goodbye>()) {
    NewWorld({0, -9.81f});
    TakeProjectMatrix();
    m_settingsListener = ProjectSettings::changed().Connect([this] { TakeProjectMatrix(); });
    m_teardownListener = Scene::Get().sceneTearDown().Connect([this](bool everything) { SceneTearDown(everything); });
    // The newest world becomes the current one and gives the place back to the previous one when
    // it is destroyed.
    m_prev = g_current;
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    m_settingsListener.Disconnect();
    m_teardownListener.Disconnect();
    // Components may outlive the world (engine shutdown): leave them nothing to free.
    ForgetComponents();
    m_world->SetContactListener(nullptr);
    m_world->SetDestructionListener(nullptr);
    if (g_current == this) g_current = m_prev;
}

void PhysicsWorld::NewWorld(Vec2 gravity) {
    if (m_world) {
        m_world->SetContactListener(nullptr);
        m_world->SetDestructionListener(nullptr);
    }
    m_world = std::make_unique<b2World>(sr::ToB2(gravity));
    m_world->SetContactListener(m_listener.get());
    m_world->SetContactFilter(m_filter.get());
    m_world->SetDestructionListener(m_goodbye.get());
    // The held proxy ids belong to the old world's broad-phase and mean nothing in the new one.
    if (m_moved) m_moved->Reset(*m_world);
    else m_moved = std::make_unique<MovedProxies>(*m_world);
}

// Clears the components' pointers without destroying any Box2D object, so the caller must drop the
// world itself afterwards. A component that is destroyed later then finds nothing left to free.
void PhysicsWorld::ForgetComponents() {
    for (Rigidbody2D* rb : m_bodies) rb->m_body = nullptr, rb->m_listIndex = -1, rb->m_hosted.clear();
    for (Collider2D* c : m_colliders) {
        c->m_fixtures.clear();
        c->m_ownBody = nullptr;
        c->m_host = nullptr;
        c->m_attached = false;
        c->m_listIndex = -1;
        c->m_hostIndex = -1;
    }
    for (Joint2D* j : m_joints) j->m_joint = nullptr, j->m_ground = nullptr, j->m_listIndex = -1;
    m_bodies.clear();
    m_colliders.clear();
    m_joints.clear();
}

// Replaces the whole world at once instead of destroying bodies one by one. Unless everything
// goes, a single persistent body, collider or joint rules this out, and the components then take
// themselves apart.
void PhysicsWorld::SceneTearDown(bool everything) {
    if (m_inStep || m_dispatching) return;  // a hook is using the world: piece by piece
    if (m_bodies.empty() && m_colliders.empty() && m_joints.empty()) return;
    if (!everything) {
        for (Rigidbody2D* rb : m_bodies)
            if (rb->entity().persistent()) return;
        for (Collider2D* c : m_colliders)
            if (c->entity().persistent()) return;
        for (Joint2D* j : m_joints)
            if (j->entity().persistent()) return;
    }
    // Nothing is told of the contacts that end (the scene is tearing down); the components
    // find no body or fixtures left to take apart.
    ForgetComponents();
    m_pairs.clear();
    m_events.clear();
    m_manualNow.clear();
    m_bodiesSorted = true;
    // Gravity is passed by value, so it has been read before NewWorld frees the old world.
    NewWorld(FromB2(m_world->GetGravity()));
}

void PhysicsWorld::DestroyFixture(b2Fixture& f) {
    m_moved->Forget(f);
    f.GetBody()->DestroyFixture(&f);
}

void PhysicsWorld::DestroyBody(b2Body& b) {
    m_moved->Forget(b);
    m_world->DestroyBody(&b);
}

void PhysicsWorld::EnableBody(b2Body& b, bool enabled) {
    // Disabling destroys the body's proxies, so they must be forgotten first, and while the body
    // is still enabled: Forget skips a disabled one. Enabling destroys none.
    if (!enabled) m_moved->Forget(b);
    b.SetEnabled(enabled);
}

PhysicsWorld* PhysicsWorld::Current() { return g_current; }

// The smaller index goes in the high half, so the order of the arguments doesn't matter: indices 7
// and 3 give (3 << 32) | 7 either way.
uint64_t PhysicsWorld::Key(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.Id().index, y = b.Id().index;
    return x < y ? (x << 32) | y : (y << 32) | x;
}

// --- layers and ignored pairs ---

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31, b &= 31;
    // Both layers' masks change, so the pair reads the same from either side. For layers 2 and 5,
    // bit 5 of mask 2 and bit 2 of mask 5 are cleared or set.
    if (ignore) m_layerMask[a] &= ~(1u << b), m_layerMask[b] &= ~(1u << a);
    else m_layerMask[a] |= 1u << b, m_layerMask[b] |= 1u << a;
    for (Collider2D* c : m_colliders)
        if (c->m_layer == a || c->m_layer == b) Refilter(*c);
}

void PhysicsWorld::TakeProjectMatrix() {
    for (int i = 0; i < 32; ++i) m_layerMask[i] = ProjectSettings::CollisionMask(i);
    for (Collider2D* c : m_colliders) Refilter(*c);
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) return;
    if (ignore) m_ignored.insert(Key(a, b));
    else m_ignored.erase(Key(a, b));
    Refilter(a);
    Refilter(b);
}

bool PhysicsWorld::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return !m_ignored.empty() && m_ignored.count(Key(a, b));
}

bool PhysicsWorld::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
    return LayersCollide(a.m_layer, b.m_layer) && !IsIgnored(a, b);
}

// Box2D asks the filter when it makes a contact and not again unless told to. Refilter flags the
// existing contacts and has new pairs looked for, both at the next step.
void PhysicsWorld::Refilter(Collider2D& c) {
    for (b2Fixture* f : c.m_fixtures) f->Refilter();
}

void PhysicsWorld::ForgetCollider(Collider2D& c) {
    uint64_t id = c.Id().index;
    // The collider's index may be in either half of a key. Keys hold only the index, so one left
    // behind would apply to a later collider with the same index.
    std::erase_if(m_ignored, [id](uint64_t k) { return (k >> 32) == id || (k & 0xffffffffu) == id; });
}

// --- registries ---

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    ListAdd(m_bodies, rb);
    m_bodiesSorted = false;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) { ListRemove(m_bodies, rb); }

void PhysicsWorld::AddCollider(Collider2D& c) { ListAdd(m_colliders, c); }

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    ListRemove(m_colliders, c);
    if (m_manualNow.empty()) return;
    // Overlaps found by the kinematic pass have no Box2D contact to end them.
    Scratch<uint64_t> ended;
    for (uint64_t k : m_manualNow) {
        auto it = m_pairs.find(k);
        if (it != m_pairs.end() && (it->second.a == &c || it->second.b == &c)) ended->push_back(k);
    }
    // The keys were gathered first because this loop erases from m_manualNow. That list is sorted,
    // so lower_bound lands on the key.
    for (uint64_t k : *ended) {
        m_manualNow.erase(std::lower_bound(m_manualNow.begin(), m_manualNow.end(), k));
        auto it = m_pairs.find(k);
        if (it == m_pairs.end()) continue;
        Collider2D* a = it->second.a.get();
        Collider2D* b = it->second.b.get();
        // Touch queues the Exit while both colliders still resolve; otherwise there is nobody to
        // tell and the record is just dropped.
        if (a && b) Touch(nullptr, *a, *b, false, true);
        else EndPair(it);
    }
}

void PhysicsWorld::AddJoint(Joint2D& j) { ListAdd(m_joints, j); }
void PhysicsWorld::RemoveJoint(Joint2D& j) { ListRemove(m_joints, j); }

// --- contacts ---

PhysicsWorld::Pair& PhysicsWorld::StartPair(uint64_t key) {
    if (auto it = m_pairs.find(key); it != m_pairs.end()) return it->second;
    if (m_sparePairs.empty()) {
        // A new record: room for every record to be spare at once, so ending one never allocates.
        size_t records = m_pairs.size() + 1;
        // With 10 live pairs and none spare, records is 11, and a capacity below that grows to 22.
        if (m_sparePairs.capacity() < records) m_sparePairs.reserve(2 * records);
        return m_pairs[key];
    }
    Pairs::node_type node = std::move(m_sparePairs.back());
    m_sparePairs.pop_back();
    // The spare map node is given a new key and put back, which reuses both its own memory and
    // that of its contact list.
    node.key() = key;
    return m_pairs.insert(std::move(node)).position->second;
}

// Takes the record out of the map and resets it for reuse. The iterator and references to the Pair
// are of no use to the caller afterwards, so whatever is needed from them must be copied first.
void PhysicsWorld::EndPair(Pairs::iterator it) {
    Pairs::node_type node = m_pairs.extract(it);
    Pair& p = node.mapped();
    std::vector<b2Contact*> contacts = std::move(p.contacts);  // keeps its capacity
    contacts.clear();
    p = Pair{};
    p.contacts = std::move(contacts);
    m_sparePairs.push_back(std::move(node));
}

// A pair touches as long as it has at least one Box2D contact or its manual flag. If a collider's
// two fixtures land on the same floor, the first contact queues Enter and the second is only
// added; losing one changes nothing, and losing the last queues Exit.
void PhysicsWorld::Touch(b2Contact* contact, Collider2D& a, Collider2D& b, bool begin, bool manual) {
    uint64_t key = Key(a, b);
    if (begin) {
        Pair& p = StartPair(key);
        if (!p.a) {
            bool aFirst = a.Id().index < b.Id().index;
            // The side with the smaller index is always a, whichever order Box2D reports the
            // fixtures in.
            p.a = aFirst ? &a : &b;
            p.b = aFirst ? &b : &a;
        }
        if (manual) p.manual = true;
        else p.contacts.push_back(contact);
        if (p.touching) return;
        p.touching = true;
        // Settled at Enter, so the pair's Stay and Exit go to the same kind of hook even if
        // isTrigger changes in between.
        p.trigger = a.isTrigger || b.isTrigger;
        // Dispatch compares this with m_step, so a pair gets no Stay in the step that began it.
        p.enteredStep = m_step;
        Event e{.key = key, .phase = Phase::Enter, .trigger = p.trigger, .a = p.a, .b = p.b};
        Snapshot(e, contact);
        m_events.push_back(std::move(e));
        return;
    }
    auto it = m_pairs.find(key);
    if (it == m_pairs.end()) return;
    Pair& p = it->second;
    if (manual) p.manual = false;
    else std::erase(p.contacts, contact);
    if (!p.touching || !p.contacts.empty() || p.manual) return;
    // Built before EndPair, which resets the record that p refers to.
    Event e{.key = key, .phase = Phase::Exit, .trigger = p.trigger, .a = p.a, .b = p.b};
    Snapshot(e, nullptr);
    m_events.push_back(std::move(e));
    EndPair(it);
}

static Vec2 BodyVelocity(const Collider2D* c, std::span<const ContactPoint2D> pts) {
    if (!c) return {};
    Rigidbody2D* rb = c->attachedRigidbody();
    if (!rb) return {};
    // With a contact point this is the body's speed at that point, which includes its spin;
    // without one it is the body's own velocity. A collider with no rigidbody counts as still.
    return pts.empty() ? rb->velocity() : rb->GetPointVelocity(pts[0].point);
}

// Copies points and velocities into the event, because the contact may be gone by the time hooks
// run. Without a contact, or with one that has no points, only velocities are filled in.
void PhysicsWorld::Snapshot(Event& e, b2Contact* c) const {
    Collider2D* a = e.a.get();
    if (c && c->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Box2D's normal runs from fixture A to B; ours from b towards a.
        bool flip = ColliderOf(c->GetFixtureA()) == a;
        // If a rests on b and is fixture A, Box2D's normal is (0, -1), and it is turned to (0, 1).
        Vec2 n = FromB2(wm.normal) * (flip ? -1.f : 1.f);
        e.pointCount = uint8_t(c->GetManifold()->pointCount);
        for (int i = 0; i < e.pointCount; ++i) e.points[size_t(i)] = {FromB2(wm.points[i]), n, wm.separations[i]};
    }
    e.velocityA = BodyVelocity(a, e.Points());
    e.velocityB = BodyVelocity(e.b.get(), e.Points());
}

// Delivers events queued outside a step. Within a step or a dispatch it does nothing, and the
// events wait for the loop already in charge.
void PhysicsWorld::Flush() {
    if (m_inStep || m_dispatching || m_events.empty()) return;
    m_dispatching = true;
    // Hooks may queue more events, which can move the vector's storage. Hence the index, the event
    // moved out before it is raised, and the size read again each time round; the additions are
    // delivered in this same pass.
    for (size_t i = 0; i < m_events.size(); ++i) {
        Event e = std::move(m_events[i]);
        Raise(e);
    }
    m_events.clear();
    m_dispatching = false;
}

void PhysicsWorld::Dispatch() {
    m_dispatching = true;
    for (size_t i = 0; i < m_events.size(); ++i) {
        Event e = std::move(m_events[i]);
        Raise(e);
    }
    m_events.clear();
    // Stay: every pair still touching that did not start in this step.
    m_stayKeys.clear();
    // Keys are gathered before any hook runs, because hooks may add or end pairs and so change the
    // map during the walk.
    for (auto& [key, p] : m_pairs) {
        if (!p.touching || p.enteredStep == m_step) continue;
        Collider2D* ca = p.a.get();
        Collider2D* cb = p.b.get();
        if (ca && cb && (ListensThisStep(*ca) || ListensThisStep(*cb))) m_stayKeys.push_back(key);  // else nobody to tell
    }
    for (uint64_t key : m_stayKeys) {
        auto it = m_pairs.find(key);  // a hook may have ended it meanwhile
        if (it == m_pairs.end() || !it->second.touching) continue;
        Pair& p = it->second;
        m_stay.key = key;
        m_stay.phase = Phase::Stay;
        m_stay.trigger = p.trigger;
        m_stay.a = p.a;
        m_stay.b = p.b;
        m_stay.pointCount = 0;
        // Triggers carry no contact points. For solids the first contact stands for the pair, even
        // when it has several.
        if (!p.trigger && !p.contacts.empty()) Snapshot(m_stay, p.contacts.front());
        else Snapshot(m_stay, nullptr);
        Raise(m_stay);
        ++m_stats.stays;
    }
    // Exits caused by the hooks themselves.
    for (size_t i = 0; i < m_events.size(); ++i) {
        Event e = std::move(m_events[i]);
        Raise(e);
    }
    m_events.clear();
    m_dispatching = false;
    m_stats.pairs = m_pairs.size();
}

void PhysicsWorld::Raise(Event& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;  // one side is gone: nothing can be told about it
    if (e.phase == Phase::Enter) ++m_stats.enters;
    if (e.phase == Phase::Exit) ++m_stats.exits;
    Send(*a, *b, e, true);
    // Looked up again because the hooks just called may have destroyed either collider.
    a = e.a.get();
    b = e.b.get();
    if (a && b) Send(*b, *a, e, false);
}

static bool AnyListener(const Entity& e) {
    for (const auto& c : e.components())
        if (c->hooks() & kHookContacts2D) return true;
    return false;
}

// Hooks are heard on the collider's own entity and on that of the body hosting it, so a collider
// on a child entity counts as listened to when only the parent's components listen.
bool PhysicsWorld::Listens(const Collider2D& c) {
    if (AnyListener(c.entity())) return true;
    Rigidbody2D* rb = c.m_host;
    return rb && &rb->entity() != &c.entity() && AnyListener(rb->entity());
}

bool PhysicsWorld::ListensThisStep(Collider2D& c) const {
    // The answer is kept for the step, so a collider in many pairs has its components walked once.
    // Send asks afresh, since hooks may have changed them.
    if (c.m_listenStep != m_step) {
        c.m_listenStep = m_step;
        c.m_listens = Listens(c);
    }
    return c.m_listens;
}

// Tells one side of the pair. The collider's own entity hears first, then its body's entity if
// that is a different one.
void PhysicsWorld::Send(Collider2D& self, Collider2D& other, const Event& e, bool selfIsA) {
    if (Scene::Get().tearingDown(self.entity()) || !Listens(self)) return;
    Entity* targets[2] = {&self.entity(), nullptr};
    Rigidbody2D* selfBody = self.attachedRigidbody();
    if (selfBody && &selfBody->entity() != &self.entity()) targets[1] = &selfBody->entity();
    Ref<Collider2D> otherRef(other), selfRef(self);

    Collision2D* col = nullptr;
    if (!e.trigger) {
        // The same object is refilled for each collision sent, which reuses its contact list.
        col = &m_collision;
        col->collider = &other;
        col->otherCollider = &self;
        col->rigidbody = other.attachedRigidbody();
        col->otherRigidbody = selfBody;
        col->entity = &other.entity();
        col->contacts.assign(e.Points().begin(), e.Points().end());
        // Stored normals point towards a; turned round for b, they point towards whichever side is
        // being told.
        if (!selfIsA)
            for (ContactPoint2D& c : col->contacts) c.normal = -c.normal;
        // The other side's velocity minus one's own. If a moves at (3, 0) and b is still, a is
        // told (-3, 0) and b is told (3, 0).
        col->relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    }
    for (Entity* target : targets) {
        if (!target) continue;
        // The listeners are listed as references first, because a hook may add or remove
        // components. Each is checked again just before its call, as an earlier hook may have
        // disabled or destroyed it or one of the colliders.
        Scratch<Ref<Component>> hearers;
        for (const auto& c : target->components())
            if (c->hooks() & kHookContacts2D) hearers->emplace_back(c.get());
        for (const Ref<Component>& r : *hearers) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled() || !otherRef || !selfRef) continue;
            if (e.trigger) {
                if (e.phase == Phase::Enter) CallHook(*c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
                else if (e.phase == Phase::Stay) CallHook(*c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(other); });
                else CallHook(*c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
            } else {
                if (e.phase == Phase::Enter) CallHook(*c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(*col); });
                else if (e.phase == Phase::Stay) CallHook(*c, "OnCollisionStay2D", [&] { c->OnCollisionStay2D(*col); });
                else CallHook(*c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(*col); });
            }
        }
    }
}

// --- kinematic triggers ---
// Box2D makes no contacts unless a dynamic body takes part; a kinematic body (a dragged
// character, a parked vehicle) still has to notice the triggers it moves into.

namespace {
struct OverlapQuery final : b2QueryCallback {
    PhysicsWorld& w;
    b2Fixture* f = nullptr;
    b2AABB box;  // the part of f asked about
    std::vector<std::pair<Collider2D*, Collider2D*>>* out = nullptr;
    explicit OverlapQuery(PhysicsWorld& world) : w(world) {}
    bool ReportFixture(b2Fixture* g) override {
        b2Body* bg = g->GetBody();
        // Dynamic bodies are left out because Box2D makes contacts for them, and the pair would be
        // found by both routes.
        if (bg == f->GetBody() || bg->GetType() == b2_dynamicBody || !bg->IsEnabled()) return true;
        // Two solids are no concern of this pass; at least one side must be a sensor.
        if (!f->IsSensor() && !g->IsSensor()) return true;
        Collider2D* a = ColliderOf(f);
        Collider2D* b = ColliderOf(g);
        if (!a || !b || a == b || !w.ShouldCollide(*a, *b)) return true;
        const b2Shape* sa = f->GetShape();
        const b2Shape* sb = g->GetShape();
        // A chain (the road) has hundreds of edges: only those near the box can touch it.
        for (int32 i = 0; i < sa->GetChildCount(); ++i)
            for (int32 j = 0; j < sb->GetChildCount(); ++j)
                if (b2TestOverlap(g->GetAABB(j), box) &&
                    b2TestOverlap(sa, i, sb, j, f->GetBody()->GetTransform(), bg->GetTransform())) {
                    out->emplace_back(a, b);
                    // One touching pair of children is enough for these two fixtures; true carries
                    // on with the next fixture.
                    return true;
                }
        return true;
    }
};
}  // namespace

namespace {
struct SleeperQuery final : b2QueryCallback {
    b2Fixture* f = nullptr;
    int32 child = 0;
    bool ReportFixture(b2Fixture* g) override {
        b2Body* bg = g->GetBody();
        if (bg == f->GetBody() || bg->IsAwake() || bg->GetType() == b2_staticBody || !bg->IsEnabled()) return true;
        const b2Shape* sb = g->GetShape();
        for (int32 j = 0; j < sb->GetChildCount(); ++j)
            if (b2TestOverlap(f->GetShape(), child, sb, j, f->GetBody()->GetTransform(), bg->GetTransform())) {
                bg->SetAwake(true);
                break;
            }
        return true;
    }
};
}  // namespace

// Box2D doesn't update a contact unless one of its non-static bodies is awake. When a static
// collider moves under a sleeping crate, the crate would go on sleeping as before, so whatever the
// fixtures now overlap is woken.
void PhysicsWorld::WakeOverlapping(std::span<b2Fixture* const> fixtures) {
    SleeperQuery q;
    for (b2Fixture* f : fixtures) {
        b2Body* own = f->GetBody();
        if (!own->IsEnabled()) continue;
        if (own->GetType() != b2_staticBody) own->SetAwake(true);
        q.f = f;
        // The loop counts in q.child itself, because the callback reads it to know which part of
        // the fixture to test.
        for (q.child = 0; q.child < f->GetShape()->GetChildCount(); ++q.child) m_world->QueryAABB(&q, f->GetAABB(q.child));
    }
}

// Compares the overlaps found now with those of the previous pass, begins the new ones and ends
// the missing ones. If pairs 5 and 9 were known and 9 and 12 are found, 12 begins and 5 ends.
void PhysicsWorld::KinematicTriggers() {
    m_found.clear();
    OverlapQuery q(*this);
    q.out = &m_found;
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* body = rb->m_body;
        if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            q.f = f;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                q.box = f->GetAABB(i);
                m_world->QueryAABB(&q, q.box);
            }
        }
    }
    // An empty result still has work to do when earlier overlaps remain to be ended.
    if (m_found.empty() && m_manualNow.empty()) return;
    // This step's overlaps as sorted keys in kept lists: once warm, a dragged body over a
    // trigger allocates nothing. Begins are told in the order the overlaps were found; a pair
    // found twice is already touching the second time, so its Touch changes nothing.
    auto has = [](const std::vector<uint64_t>& keys, uint64_t k) {
        return std::binary_search(keys.begin(), keys.end(), k);
    };
    m_manualNext.clear();
    for (auto [a, b] : m_found) {
        const uint64_t k = Key(*a, *b);
        m_manualNext.push_back(k);
        if (!has(m_manualNow, k)) Touch(nullptr, *a, *b, true, true);
    }
    // Sorted because both the binary search here and the removal in RemoveCollider depend on it.
    std::sort(m_manualNext.begin(), m_manualNext.end());
    m_manualNext.erase(std::unique(m_manualNext.begin(), m_manualNext.end()), m_manualNext.end());
    for (uint64_t k : m_manualNow) {
        if (has(m_manualNext, k)) continue;
        auto it = m_pairs.find(k);
        if (it == m_pairs.end()) continue;
        Collider2D* a = it->second.a.get();
        Collider2D* b = it->second.b.get();
        if (a && b) Touch(nullptr, *a, *b, false, true);
        else EndPair(it);
    }
    // Swapping hands this step's keys on to the next and keeps the memory of both lists.
    std::swap(m_manualNow, m_manualNext);
}

// --- the step ---

static int Depth(const Entity& e) {
    int d = 0;
    for (const Entity* p = e.parent(); p; p = p->parent()) ++d;
    return d;
}

// Takes changes made by code into Box2D before the step. Bodies come before colliders, and joints
// come last, so a joint that is rebuilt measures its anchors on bodies already in place.
void PhysicsWorld::SyncIn() {
    for (Collider2D* c : m_colliders)
        if (c->entity().layer != c->m_layer) {
            c->m_layer = c->entity().layer;
            Refilter(*c);  // the next collide drops or finds its contacts
        }
    // Parents must come before children, because SyncOut writes poses in this order: a child
    // written first would be carried off again when its parent moved.
    bool sorted = true;
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Rigidbody2D* rb = m_bodies[i];
        rb->m_depth = Depth(rb->entity());
        if (i && m_bodies[i - 1]->m_depth > rb->m_depth) sorted = false;
    }
    if (!sorted) {
        std::stable_sort(m_bodies.begin(), m_bodies.end(),
                         [](Rigidbody2D* x, Rigidbody2D* y) { return x->m_depth < y->m_depth; });
        // Sorting moved the entries, so each body's stored index is brought back in line with its
        // place.
        for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->m_listIndex = int32_t(i);
    }
    // Entities moved from code since the last step take their bodies with them.
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        uint64_t v = rb->transform().version();
        if (!b || v == rb->m_version) continue;
        rb->m_version = v;
        Pose2 p = Pose2::Of(rb->transform());
        // The version also changes when the pose doesn't, for example on a change of scale. Such a
        // body is neither moved nor woken.
        if (p.Near({{rb->m_lastX, rb->m_lastY}, rb->m_lastAngle})) continue;
        b->SetTransform(ToB2(p.position), p.angle * kDeg2Rad);
        b->SetAwake(true);
        rb->m_lastX = p.position.x, rb->m_lastY = p.position.y, rb->m_lastAngle = p.angle;
        // A frozen axis now holds at the new place; otherwise SyncOut would pull the body back to
        // the old one.
        rb->m_frozenAt = p.position;
    }
    m_rebuild.clear();
    for (Collider2D* c : m_colliders) {
        if (c->FieldsChanged()) {  // written directly
            // Only noted here and refreshed after the loop, so that a refresh can't disturb the
            // list being walked.
            m_rebuild.push_back(c);
            continue;
        }
        uint64_t v = c->transform().version();
        if (v == c->m_version) continue;
        c->m_version = v;
        bool child = c->m_host && &c->m_host->entity() != &c->entity();
        if (!c->m_ownBody && !child) {
            // On its body's own entity only a change of scale (a shrinking ball) matters.
            if (!(c->transform().lossyScale() == c->m_scale)) m_rebuild.push_back(c);
            continue;
        }
        if (c->HostMoved()) {
            m_rebuild.push_back(c);
        } else if (c->m_ownBody) {
            Pose2 p = Pose2::Of(c->transform());
            // A collider with a body of its own is moved whole, without remaking its fixtures.
            c->m_ownBody->SetTransform(ToB2(p.position), p.angle * kDeg2Rad);
            WakeOverlapping(c->m_fixtures);
        }
    }
    for (Collider2D* c : m_rebuild) c->Refresh();
    m_jointScratch = m_joints;  // a rebuild re-registers the joint
    for (Joint2D* j : m_jointScratch)
        if (j->m_listIndex >= 0) j->SyncFields();
}

// Writes the stepped poses to the entities. Static and disabled bodies are skipped, and sleeping
// ones after their queued moves and frozen axes are dealt with.
void PhysicsWorld::SyncOut() {
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        if (rb->m_moveQueued) {
            rb->m_moveQueued = false;
            // A queued move lasts for one step; a kinematic body would otherwise keep its velocity
            // and coast past the target.
            if (b->GetType() == b2_kinematicBody) b->SetLinearVelocity({0, 0}), b->SetAngularVelocity(0);
        }
        // Bit 1 freezes x and bit 2 freezes y; the mask drops any other bits. Constraints of 6
        // leave 2 here, so only y is held.
        int32_t frozen = int32_t(rb->m_constraints) & 3;
        if (frozen) {
            b2Vec2 pos = b->GetPosition(), vel = b->GetLinearVelocity();
            // The solver may have pushed the body along the frozen axis, so its position is put
            // back and its speed on that axis cleared.
            if (frozen & 1) pos.x = rb->m_frozenAt.x, vel.x = 0;
            if (frozen & 2) pos.y = rb->m_frozenAt.y, vel.y = 0;
            b->SetTransform(pos, b->GetAngle());
            b->SetLinearVelocity(vel);
        }
        if (!b->IsAwake()) continue;
        Transform& t = rb->transform();
        if (b->GetType() == b2_kinematicBody && t.version() != rb->m_version) {
            // Carried by a parent that has just moved: the entity leads a kinematic body.
            Pose2 p = Pose2::Of(t);
            rb->m_version = t.version();
            if (!p.Near({{rb->m_lastX, rb->m_lastY}, rb->m_lastAngle})) {
                b->SetTransform(ToB2(p.position), p.angle * kDeg2Rad);
                rb->m_lastX = p.position.x, rb->m_lastY = p.position.y, rb->m_lastAngle = p.angle;
                continue;
            }
        }
        b2Vec2 pos = b->GetPosition();
        float angle = b->GetAngle() * kRad2Deg;
        // Exact comparison works because these are the very values last written. The version
        // matters too: a parent moved earlier in this loop carries its child along, and the
        // child's own pose must then be written again.
        if (pos.x == rb->m_lastX && pos.y == rb->m_lastY && angle == rb->m_lastAngle && t.version() == rb->m_version)
            continue;  // at rest, and nothing moved its entity
        WritePose(t, FromB2(pos), angle);
        rb->m_lastX = pos.x, rb->m_lastY = pos.y, rb->m_lastAngle = angle;
        // Read after WritePose, which changes the version itself; with the older value SyncIn
        // would take this write for a move made by code.
        rb->m_version = t.version();
    }
}

void PhysicsWorld::FixedStep() { Step(Time::fixedDeltaTime()); }

void PhysicsWorld::Step(float dt) {
    // Counted first, because pairs begun and listeners looked up from here on are stamped with the
    // new number.
    ++m_step;
    SyncIn();
    // After SyncIn, which may still destroy fixtures and so move entries out of Box2D's list; the
    // step needs that list whole.
    m_moved->Restore();
    m_inStep = true;
    m_world->Step(dt, kVelocityIterations, kPositionIterations);
    m_inStep = false;
    SyncOut();
    // Runs once the poses are final, and before Dispatch so that its events go out in this same
    // step.
    KinematicTriggers();
    Dispatch();
}

}  // namespace sr
