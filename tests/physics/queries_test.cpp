// Point and ray queries in 2D, and the 3D ray cast that finds where on a mesh's texture a
// finger lands.
#include "PhysicsFixture.h"
#include "engine/core/Document.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace sr {
namespace {

using Queries = PhysicsTest;

// Wall spans x 4.5 to 5.5 and y -2 to 2, zone spans x 1.5 to 2.5, and the button reaches x -2.5,
// so a ray from the origin meets zone then wall going right, and the button alone going left.
TEST_F(Queries, OverlapPointAndRaycastHonourLayersAndTriggers) {
    Entity* wall = Make("wall", {5, 0});
    Box(wall, {1, 4});
    Entity* zone = Make("zone", {2, 0});
    Box(zone, {1, 1}, true);
    Entity* ui = Make("button", {-3, 0});
    ui->layer = LayerFromName("UI");
    Circle(ui, 0.5f);

    EXPECT_EQ(Physics2D::OverlapPoint({5.2f, 1.5f}), wall->GetComponent<BoxCollider2D>());
    // Half a unit above the wall's top edge at y 2.
    EXPECT_EQ(Physics2D::OverlapPoint({5.2f, 2.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 0.2f}), ui->GetComponent<CircleCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 0.2f}, Physics2D::GetMask({"Default"})), nullptr);

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, zone->GetComponent<BoxCollider2D>());  // triggers count by default
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    // The flag is shared by all queries. It goes back on before the ASSERT below, which would
    // leave the test on failure and skip a later reset.
    Physics2D::queriesHitTriggers = false;
    hit = Physics2D::Raycast({0, 0}, {1, 0});
    Physics2D::queriesHitTriggers = true;
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider2D>());
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3);
    // The nearest face to the right is the zone's, 1.5 away.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.2f));           // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, Physics2D::Infinity, Physics2D::GetMask({"Default"})));
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {-1, 0}, Physics2D::Infinity, Physics2D::GetMask({"UI"})));
}

TEST_F(Queries, ConcaveAndLongPolygonsKeepTheirShape) {
    // An L shape (concave) and a 12-point dome (more points than one Box2D polygon holds).
    Entity* l = Make("L", {0, 0});
    auto* poly = l->AddComponent<PolygonCollider2D>();
    // Runs counter-clockwise, while the dome below runs clockwise, so both windings are covered.
    poly->SetPath({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));  // the notch stays empty
    Entity* dome = Make("dome", {10, 0});
    auto* d = dome->AddComponent<PolygonCollider2D>();
    std::vector<Vec2> pts{{3, -1}, {-3, -1}};
    // Eleven arc points, from (-3, 1) over the peak at (0, 1.5) to (3, 1), close the shape above
    // the two base corners.
    for (int i = 0; i <= 10; ++i) {
        float a = kPi * float(i) / 10.f;
        pts.push_back({-3 * std::cos(a), 1 + 0.5f * std::sin(a)});
    }
    d->SetPath(pts);
    EXPECT_TRUE(d->OverlapPoint({12.5f, 0.5f}));
    // The peak is at y 1.5, so 1.4 and 1.6 bracket it.
    EXPECT_TRUE(d->OverlapPoint({10, 1.4f}));
    EXPECT_FALSE(d->OverlapPoint({10, 1.6f}));
    // Scale and offset apply.
    dome->transform().localScale({2, 1, 1});
    d->offset = {0, -10};
    // No step runs between the field write and the query, so the new offset is applied by hand.
    d->Refresh();
    // Undoing the placement gives x (15 - 10) / 2 = 2.5 and y -9.5 + 10 = 0.5, the same local
    // point as the first dome check. Unscaled, x would be 5, outside the half width of 3.
    EXPECT_TRUE(d->OverlapPoint({15, -9.5f}));
}

// The paint canvas quad: 100 pixels a unit, uv (0,0) bottom left to (1,1) top right.
struct CanvasQuad {
    Entity* entity;
    MeshCollider* mesh;
};
// w and hgt are half extents, so the quad is 2w by 2hgt around its entity before scaling.
CanvasQuad MakeCanvas(Vec3 at, Vec3 scale, float w, float hgt) {
    Entity* e = Entity::Create("canvas");
    e->transform().position(at);
    e->transform().localScale(scale);
    auto* m = e->AddComponent<MeshCollider>();
    // Corners go bottom left, top left, top right, bottom right. Both triangles share the diagonal
    // from bottom left to top right and wind so that the normal points to -z, towards the rays
    // cast below.
    m->SetMesh({{-w, -hgt, 0}, {-w, hgt, 0}, {w, hgt, 0}, {w, -hgt, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
               {0, 1, 2, 0, 2, 3});
    return {e, m};
}

TEST_F(Queries, MeshRaycastReportsTextureCoordinates) {
    CanvasQuad q = MakeCanvas({1, 2, 0}, {1, 1, 1}, 2.56f, 1.28f);
    struct Case {
        Vec2 at;
        Vec2 uv;
    };
    // Shifts u by about 0.0002 and v by 0.0004, well within the 1e-3 tolerance.
    const float e = 1e-3f;  // just inside the corners
    // The last case works out as u = (1.28 + 2.56) / 5.12 = 0.75 and v = (-0.64 + 1.28) / 2.56 =
    // 0.25. It lies in the second triangle and the top left corner in the first, so both
    // interpolate.
    Case cases[] = {
        {{1, 2}, {0.5f, 0.5f}},
        {{1 - 2.56f + e, 2 - 1.28f + e}, {0, 0}},
        {{1 + 2.56f - e, 2 + 1.28f - e}, {1, 1}},
        {{1 - 2.56f + e, 2 + 1.28f - e}, {0, 1}},
        {{1 + 2.56f - e, 2 - 1.28f + e}, {1, 0}},
        {{1 + 1.28f, 2 - 0.64f}, {0.75f, 0.25f}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({{c.at.x, c.at.y, -10}, {0, 0, 1}}, hit)) << c.at.x << "," << c.at.y;
        EXPECT_EQ(hit.collider, q.mesh);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(hit.distance, 10, 1e-4);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4);  // faces the ray
    }
    RaycastHit miss;
    // The right edge is 2.56 from the centre, so this passes 0.04 beyond it.
    EXPECT_FALSE(Physics::Raycast({{1 + 2.6f, 2, -10}, {0, 0, 1}}, miss));
    EXPECT_FALSE(Physics::Raycast({{1, 2, -10}, {0, 0, -1}}, miss));        // pointing away
    EXPECT_FALSE(Physics::Raycast({{1, 2, -10}, {0, 0, 1}}, miss, 5));     // out of reach
    EXPECT_FALSE(Physics::Raycast({{1, 2, -10}, {0, 0, 1}}, miss, Physics::Infinity,
                                  1 << LayerFromName("UI")));

    // The quad follows its entity (moved, scaled, tilted) and leaves when disabled.
    q.entity->transform().position({-4, 0, 5});
    q.entity->transform().localScale({0.5f, 0.5f, 1});
    RaycastHit hit;
    // At half scale the half width is 1.28, so u = (0.64 + 1.28) / 2.56 = 0.75. No step runs after
    // the move; the query itself must see the new transform.
    ASSERT_TRUE(Physics::Raycast({{-4 + 0.64f, 0, -10}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-3);
    EXPECT_NEAR(hit.distance, 15, 1e-3);
    // The turn is about the quad's own centre, so a ray through the centre still reads u 0.5.
    q.entity->transform().localEulerAngles({0, 30, 0});
    ASSERT_TRUE(Physics::Raycast({{-4, 0, -10}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-3);
    q.mesh->enabled(false);
    EXPECT_FALSE(Physics::Raycast({{-4, 0, -10}, {0, 0, 1}}, hit));
}

TEST_F(Queries, NearestOfTwoMeshesWins) {
    // Made first, so taking the first mesh found instead of the nearest would fail here.
    CanvasQuad back = MakeCanvas({0, 0, 3}, {1, 1, 1}, 1, 1);
    CanvasQuad front = MakeCanvas({0, 0, 1}, {1, 1, 1}, 1, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0.5f, 0, -10}, {0, 0, 2}}, hit));  // direction need not be unit
    EXPECT_EQ(hit.collider, front.mesh);
    // From z -10 to z 1 in world units; counted in lengths of the direction vector it would be
    // 5.5.
    EXPECT_NEAR(hit.distance, 11, 1e-4);
    (void)back;
}

}  // namespace
}  // namespace sr
