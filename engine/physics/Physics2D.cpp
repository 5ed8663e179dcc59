/*
 * Answers point, camera-ray and line queries against the current PhysicsWorld and passes settings
 * on to it. Each query hands Box2D a callback; Accepts drops unwanted fixtures, and ColliderOf
 * turns the rest into colliders. With no current world, queries find nothing and setters do
 * nothing.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace sr {

bool Physics2D::queriesHitTriggers = true;

namespace {
bool Accepts(const b2Fixture* f, int mask) {
    if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
    const Collider2D* c = ColliderOf(f);
    // The mask has one bit per layer: layer 3 passes if bit 3 is set, so a mask of 8 accepts that
    // layer alone and -1 accepts all 32. A fixture without a collider is refused.
    return c && ((uint32_t(mask) >> (c->entity().layer & 31)) & 1u);
}
}  // namespace

Vec2 Physics2D::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? FromB2(w->world().GetGravity()) : Vec2{0, -9.81f};
}

void Physics2D::gravity(Vec2 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->world().SetGravity(ToB2(g));
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && !w->LayersCollide(a, b);
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->IsIgnored(a, b);
}

// Unknown names are logged and add no bit, so a list of nothing but unknown names gives 0, a mask
// that matches no layer.
int Physics2D::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) {
        int l = LayerFromName(n);
        if (l < 0) Log::Warning(std::string("Physics2D: unknown layer '") + n + "'");
        else m |= 1u << (l & 31);
    }
    return int(m);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return nullptr;
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        int mask;
        Collider2D* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            // Box2D offers fixtures whose boxes overlap the query box, so the exact shape is
            // tested here. Returning true goes on searching; false stops at the first match.
            if (!Accepts(f, mask) || !f->TestPoint(p)) return true;
            hit = ColliderOf(f);
            return false;
        }
    } q;
    q.p = ToB2(point);
    q.mask = layerMask;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    w->world().QueryAABB(&q, box);
    return q.hit;
}

Collider2D* Physics2D::PickAlongRay(Vec3 origin, Vec3 direction, float zNear, float zFar, Vec3& point,
                                    int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || std::fabs(direction.z) < 1e-6f) return nullptr;
    // Needs a direction with some z, hence the test above. From (0, 0, -10) along (1, 0, 2), depth
    // 0 is reached at 5 times the direction, at (5, 0, 0).
    auto at = [&](float z) { return origin + direction * ((z - origin.z) / direction.z); };
    struct Query final : b2QueryCallback {
        Vec3 origin, direction;
        int mask;
        Collider2D* best[2] = {nullptr, nullptr};  // solid, trigger
        float bestT[2] = {0, 0};
        Vec3 bestPoint[2];
        bool ReportFixture(b2Fixture* f) override {
            if (!Accepts(f, mask)) return true;
            Collider2D* c = ColliderOf(f);
            // Each collider is tested at its own entity's depth, so t differs from one to the
            // next; a negative t lies behind the origin.
            const float t = (c->transform().position().z - origin.z) / direction.z;
            if (t < 0) return true;
            const Vec3 p = origin + direction * t;
            if (!f->TestPoint(ToB2(p.xy()))) return true;
            const int k = f->IsSensor() ? 1 : 0;
            // The search never stops early, because Box2D reports fixtures in no order of
            // distance. Solids and triggers keep separate bests.
            if (!best[k] || t < bestT[k]) best[k] = c, bestT[k] = t, bestPoint[k] = p;
            return true;
        }
    } q;
    q.origin = origin;
    q.direction = direction;
    q.mask = layerMask;
    const Vec3 a = at(zNear), b = at(zFar);
    b2AABB box;
    // The box spans the ray's x and y between the two depths, in whichever direction it runs, so
    // it covers each crossing in that range.
    box.lowerBound = b2Vec2(std::min(a.x, b.x), std::min(a.y, b.y)) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = b2Vec2(std::max(a.x, b.x), std::max(a.y, b.y)) + b2Vec2(1e-4f, 1e-4f);
    w->world().QueryAABB(&q, box);
    // A solid wins even when a trigger is nearer. If neither was met, k is 1, the result is null
    // and `point` is left as it was.
    const int k = q.best[0] ? 0 : 1;
    if (q.best[k]) point = q.bestPoint[k];
    return q.best[k];
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    PhysicsWorld* w = PhysicsWorld::Current();
    Vec2 dir = direction.Normalized();
    if (!w || dir.SqrLength() == 0) return hit;
    // Box2D needs a finite end point, so an unlimited ray is cut at 100000 units.
    float reach = std::isfinite(distance) ? distance : 1e5f;
    if (reach <= 0) return hit;
    struct Cast final : b2RayCastCallback {
        int mask;
        RaycastHit2D* out;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            if (!Accepts(f, mask)) return -1;  // ignore and go on
            out->collider = ColliderOf(f);
            out->point = FromB2(p);
            out->normal = FromB2(n);
            out->fraction = fraction;
            return fraction;  // only nearer hits from now on
        }
    } cast;
    cast.mask = layerMask;
    cast.out = &hit;
    w->world().RayCast(&cast, ToB2(origin), ToB2(origin + dir * reach));
    // `dir` has unit length, so the fraction scales straight to a distance: 0.25 of a reach of 20
    // is 5.
    if (hit) hit.distance = hit.fraction * reach;
    return hit;
}

}  // namespace sr
