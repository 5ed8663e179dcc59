#pragma once
// MovedProxies: keeps destroying Box2D proxies cheap while the broad-phase's list of proxies
// moved since the last step is long. Box2D 2.4 forgets a destroyed proxy by searching that
// whole list, so bodies made and destroyed before a step (a template dropped the frame it was
// made, a scene replaced before it ran) cost N^2.
//
// Every proxy destruction goes through Forget first. Once Box2D's own list is long, its
// entries move here, where a proxy's entries are found by id; Restore hands them back before
// the step, in their order and without the destroyed ones, so the step pairs exactly the
// proxies Box2D would have paired. Private to engine/physics.
#include <cstddef>
#include <cstdint>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;

namespace sr {

class MovedProxies {
public:
    explicit MovedProxies(b2World& world) : m_world(&world) {}
    // Call before the fixture's proxies are destroyed (DestroyFixture) ...
    void Forget(b2Fixture& fixture);
    // ... or before all of a body's are (DestroyBody, SetEnabled(false)).
    void Forget(b2Body& body);
    // Before the world steps: Box2D's list is whole again.
    void Restore();
    // The world has gone (or is replaced): nothing held refers to it any more.
    void Reset(b2World& world);
    size_t held() const { return m_held.size(); }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    void Take();  // Box2D's entries to the end of m_held
    void Compact();
    b2World* m_world;
    std::vector<int32_t> m_held;      // proxy ids in the order Box2D listed them; -1: destroyed
    std::vector<uint32_t> m_prev;     // per entry: the entry before it with the same id
    std::vector<uint32_t> m_lastOf;   // per proxy id: its last entry in m_held
    size_t m_forgotten = 0;           // -1 entries in m_held
    std::vector<int32_t> m_scratch;
};

}  // namespace sr
