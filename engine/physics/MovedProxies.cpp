#include "engine/physics/MovedProxies.h"

#include <box2d/box2d.h>

namespace sr {

namespace {
// Box2D keeps its move list private and offers no way to read it. An explicit instantiation
// may name private members, which is how the two member pointers are had; if a Box2D release
// renames them this stops compiling rather than misbehaving.
template <class Tag, typename Tag::type P>
struct Expose {
    friend typename Tag::type Get(Tag) { return P; }
};
struct MoveBuffer {
    using type = int32* b2BroadPhase::*;
    friend type Get(MoveBuffer);
};
struct MoveCount {
    using type = int32 b2BroadPhase::*;
    friend type Get(MoveCount);
};
template struct Expose<MoveBuffer, &b2BroadPhase::m_moveBuffer>;
template struct Expose<MoveCount, &b2BroadPhase::m_moveCount>;

b2BroadPhase& BroadPhase(b2World& w) {
    // The world itself is not const; Box2D only offers the manager read-only.
    return const_cast<b2BroadPhase&>(w.GetContactManager().m_broadPhase);
}

// Below this Box2D's own search is as cheap as handing entries over.
constexpr int32 kShort = 32;
}  // namespace

void MovedProxies::Take() {
    b2BroadPhase& bp = BroadPhase(*m_world);
    int32& count = bp.*Get(MoveCount{});
    const int32* list = bp.*Get(MoveBuffer{});
    for (int32 i = 0; i < count; ++i) {
        int32 id = list[i];
        if (id < 0) continue;
        if (size_t(id) >= m_lastOf.size()) m_lastOf.resize(size_t(id) * 2 + 64, kNone);
        m_prev.push_back(m_lastOf[size_t(id)]);
        m_lastOf[size_t(id)] = uint32_t(m_held.size());
        m_held.push_back(id);
    }
    count = 0;
}

void MovedProxies::Compact() {
    // Mostly destroyed entries (a world that is built and emptied without stepping).
    size_t w = 0;
    for (int32_t id : m_held)
        if (id >= 0) m_held[w++] = id;
    m_held.resize(w);
    m_prev.resize(w);
    for (int32_t id : m_held) m_lastOf[size_t(id)] = kNone;
    for (size_t i = 0; i < w; ++i) {
        m_prev[i] = m_lastOf[size_t(m_held[i])];
        m_lastOf[size_t(m_held[i])] = uint32_t(i);
    }
    m_forgotten = 0;
}

void MovedProxies::Forget(b2Fixture& f) {
    if (BroadPhase(*m_world).*Get(MoveCount{}) > kShort) Take();
    if (m_held.empty()) return;
    if (!f.GetBody()->IsEnabled()) return;  // a disabled body's fixtures have no proxies
    for (int32 child = 0; child < f.GetShape()->GetChildCount(); ++child) {
        // A fixture's proxies are b2FixtureProxy records whose first member is the box
        // GetAABB returns.
        const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f.GetAABB(child));
        int32 id = proxy->proxyId;
        if (id < 0 || size_t(id) >= m_lastOf.size()) continue;
        for (uint32_t at = m_lastOf[size_t(id)]; at != kNone; at = m_prev[at]) {
            m_held[at] = -1;
            ++m_forgotten;
        }
        m_lastOf[size_t(id)] = kNone;
    }
    if (m_forgotten > 1024 && m_forgotten * 2 > m_held.size()) Compact();
}

void MovedProxies::Forget(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) Forget(*f);
}

void MovedProxies::Restore() {
    if (m_held.empty()) return;
    b2BroadPhase& bp = BroadPhase(*m_world);
    int32& count = bp.*Get(MoveCount{});
    const int32* list = bp.*Get(MoveBuffer{});
    m_scratch.assign(list, list + count);  // moved since the hand-over: they come after
    count = 0;
    for (int32_t id : m_held)
        if (id >= 0) {
            bp.TouchProxy(id);
            m_lastOf[size_t(id)] = kNone;
        }
    for (int32_t id : m_scratch)
        if (id >= 0) bp.TouchProxy(id);
    m_held.clear();
    m_prev.clear();
    m_forgotten = 0;
}

void MovedProxies::Reset(b2World& world) {
    m_world = &world;
    m_held.clear();
    m_prev.clear();
    m_lastOf.clear();
    m_forgotten = 0;
}

}  // namespace sr
