#pragma once
// PhysicsWorld: the engine system that owns the Box2D world. Each fixed step it pushes moved
// entities into their bodies, steps the world, writes poses back, and then raises contact
// and trigger enter, stay and exit on the components of both entities. During the step
// contacts are only recorded; handles are checked again before anything is called.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace sr {

class Collider2D;
class Rigidbody2D;
class Joint2D;
class Component;
class MovedProxies;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    // The live world, or null outside an engine run.
    static PhysicsWorld* Current();

    const char* name() const override { return "physics"; }
    int order() const override { return -10; }
    void FixedStep() override;
    // One fixed step of `dt` seconds (FixedStep uses the engine's fixed delta).
    void Step(float dt);

    b2World& world() { return *m_world; }

    // --- layers and pairs ---
    bool LayersCollide(int a, int b) const { return (m_layerMask[a & 31] >> (b & 31)) & 1u; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    // The project's collision matrix again (at start and whenever the settings change).
    void TakeProjectMatrix();
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;

    // --- engine use by bodies, colliders and joints ---
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void Refilter(Collider2D& c);
    // Contacts ended outside a step (a fixture removed, a body switched) are raised now,
    // unless a dispatch is running, which then raises them before it returns.
    void Flush();
    void ForgetCollider(Collider2D& c);  // on destruction: ignore pairs go with it
    const std::vector<Collider2D*>& colliders() const { return m_colliders; }
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);
    // The Box2D calls that destroy proxies: bodies, colliders and joints make them here, so
    // that destroying many before a step stays linear (MovedProxies).
    void DestroyFixture(b2Fixture& f);
    void DestroyBody(b2Body& b);
    void EnableBody(b2Body& b, bool enabled);
    // Box2D never looks at a sleeping body against one that does not move: fixtures just made
    // or moved wake the bodies they overlap (and their own), so their contacts begin.
    void WakeOverlapping(std::span<b2Fixture* const> fixtures);

    struct Stats {
        size_t pairs = 0;
        uint64_t enters = 0, stays = 0, exits = 0;
    };
    const Stats& stats() const { return m_stats; }

private:
    struct Listener;
    struct Filter;
    struct Goodbye;
    struct Pair {
        Ref<Collider2D> a, b;
        std::vector<b2Contact*> contacts;  // Box2D contacts now touching
        bool manual = false;               // overlap found by the kinematic trigger pass
        bool trigger = false;              // decided when the pair started touching
        bool touching = false;
        uint32_t enteredStep = 0;          // no stay in the step it started
    };
    using Pairs = std::unordered_map<uint64_t, Pair>;
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Event {
        uint64_t key = 0;
        Phase phase = Phase::Enter;
        bool trigger = false;
        Ref<Collider2D> a, b;
        std::array<ContactPoint2D, 2> points{};  // Box2D's most manifold points; normals from b towards a
        uint8_t pointCount = 0;
        Vec2 velocityA{}, velocityB{};
        std::span<const ContactPoint2D> Points() const { return {points.data(), pointCount}; }
    };
    static uint64_t Key(const Collider2D& a, const Collider2D& b);
    // Bodies, colliders and joints keep their index in these lists, so removal is a swap with
    // the last one, never a search.
    template <class T>
    static void ListAdd(std::vector<T*>& list, T& item) {
        if (item.m_listIndex >= 0) return;
        item.m_listIndex = int32_t(list.size());
        list.push_back(&item);
    }
    template <class T>
    static void ListRemove(std::vector<T*>& list, T& item) {
        int32_t i = item.m_listIndex;
        if (i < 0 || size_t(i) >= list.size() || list[size_t(i)] != &item) return;
        list[size_t(i)] = list.back();
        list[size_t(i)]->m_listIndex = i;
        list.pop_back();
        item.m_listIndex = -1;
    }
    void Touch(b2Contact* contact, Collider2D& a, Collider2D& b, bool begin, bool manual);
    // Pair records are kept when their contact ends and reused for the next one that starts,
    // so contacts coming and going allocate nothing once the world has seen its busiest step.
    Pair& StartPair(uint64_t key);
    void EndPair(Pairs::iterator it);
    void SyncIn();
    void SyncOut();
    void KinematicTriggers();
    void Dispatch();
    void Raise(Event& e);
    static bool Listens(const Collider2D& c);  // a component on its entity or body hears contacts
    bool ListensThisStep(Collider2D& c) const;  // the same, found once a step (a collider has many pairs)
    void Snapshot(Event& e, b2Contact* c) const;
    void Send(Collider2D& self, Collider2D& other, const Event& e, bool selfIsA);
    // A whole scene is going: when every body, collider and joint goes with it, the Box2D world
    // is replaced by an empty one at once instead of taken apart body by body.
    void SceneTearDown(bool everything);
    void NewWorld(Vec2 gravity);
    void ForgetComponents();

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<MovedProxies> m_moved;
    Connection m_teardownListener;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<Filter> m_filter;
    std::unique_ptr<Goodbye> m_goodbye;
    uint32_t m_layerMask[32];
    Connection m_settingsListener;
    std::unordered_set<uint64_t> m_ignored;
    Pairs m_pairs;
    std::vector<Pairs::node_type> m_sparePairs;
    std::vector<Event> m_events;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<Joint2D*> m_joints;
    std::vector<uint64_t> m_manualNow;  // the kinematic pass's overlaps, sorted
    uint32_t m_step = 0;
    bool m_inStep = false, m_dispatching = false, m_bodiesSorted = true;
    Stats m_stats;
    PhysicsWorld* m_prev = nullptr;
    // scratch, kept to spare allocations every step
    std::vector<uint64_t> m_stayKeys;
    Event m_stay{};
    Collision2D m_collision;
    std::vector<std::pair<Collider2D*, Collider2D*>> m_found;
    std::vector<uint64_t> m_manualNext;
    std::vector<Collider2D*> m_rebuild;
    std::vector<Joint2D*> m_jointScratch;
};

}  // namespace sr
