// The road: one list of points gives the ground the wheels roll on and the ground drawn,
// in pieces; a bad list is one clear error and as much road as makes sense.
#include <gtest/gtest.h>

#include "BodyBuilders.h"
#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/driving/Road.h"

namespace sr {
namespace {

// Each test gets its own harness, since gtest builds a new fixture per test. The Make below hides
// the Make inherited from BodyBuilders, so tests that want a ball must write BodyBuilders::Make.
class RoadTest : public ::testing::Test, protected BodyBuilders {
protected:
    EngineHarness h;
    // Pastes points into the scene text as the JSON value of _Points, with extra straight after it
    // inside the same component. So extra has to start with a comma, as in the _Gaps and _Bottom
    // calls below. Returns null when nothing was spawned, which the callers assert against first.
    Road* Make(const std::string& points, const std::string& extra = "") {
        auto roots = h.Spawn(R"({"entities": [{"id": 1, "name": "Road", "tag": "Land", "components": [{"type": "Road", "_Points": )" +
                             points + extra + "}]}]}");
        return roots.empty() ? nullptr : roots.front()->GetComponent<Road>();
    }
};

TEST_F(RoadTest, BallsComeToRestOnTheSmoothedSurfaceWhereverTheyFall) {
    Road* road = Make("[[-10, 0], [0, 0], [10, 2], [20, 0], [40, 0]]");
    ASSERT_NE(road, nullptr);
    h.Frame();
    // One ball for each kind of ground: flat at -5, climbing at 5, the crest at 10, falling at 15
    // and flat again at 30.
    const float xs[] = {-5, 5, 10, 15, 30};
    std::vector<Rigidbody2D*> balls;
    for (float x : xs) {
        Entity* ball = BodyBuilders::Make("ball", {x, 6, 0});
        balls.push_back(Body(ball));
        Circle(ball, 0.25f);
    }
    h.Seconds(3);
    for (size_t i = 0; i < balls.size(); ++i) {
        // A ball dropped on a slope rolls before it rests, so the height is compared at the x
        // where it ended, not where it was dropped. Its centre rests one radius, 0.25, above the
        // surface.
        float x = balls[i]->transform().position().x;
        EXPECT_NEAR(balls[i]->transform().position().y, road->HeightAt(x) + 0.25f, 0.08f) << xs[i];
    }
    EXPECT_NEAR(road->HeightAt(10), 2, 1e-3);  // the curve passes through its points
    // A straight line from (0, 0) to (10, 2) would be at 1 here. The smoothed curve may differ
    // from that, but it has to climb well before the crest.
    EXPECT_GT(road->HeightAt(5), 0.5f);
}

TEST_F(RoadTest, TheGroundIsDrawnInPiecesThatMeetAndCoverTheWholeRoad) {
    Road* road = Make("[[0, 0], [50, 1], [100, 0]]", R"(, "_ChunkLength": 16, "_Bottom": -8)");
    ASSERT_NE(road, nullptr);
    std::vector<const Mesh*> pieces;
    for (Transform* t : road->transform().children())
        if (auto* f = t->entity().GetComponent<MeshFilter>()) pieces.push_back(f->mesh.get());
    // 100 units in chunks of 16 make 6.25, so about seven pieces; the bounds leave one either way.
    ASSERT_GE(pieces.size(), 6u);
    ASSERT_LE(pieces.size(), 8u);
    // Starts at the road's left end, so the first piece is held to the same rule as the joints.
    // The loop relies on the children standing in order from left to right.
    float lastRight = 0;
    for (const Mesh* m : pieces) {
        ASSERT_TRUE(m->Valid());
        EXPECT_NEAR(m->bounds().min.x, lastRight, 0.02);  // no gap, no overlap (the edge leans on slopes)
        EXPECT_NEAR(m->bounds().min.y, -8, 1e-3);
        lastRight = m->bounds().max.x;
    }
    EXPECT_NEAR(lastRight, 100, 0.02);
    auto* chain = road->GetComponent<ChainCollider2D>();
    ASSERT_NE(chain, nullptr);
    // Solid from above: the chain runs right to left.
    EXPECT_GT(chain->points.front().x, chain->points.back().x);
}

TEST_F(RoadTest, APointThatStepsBackEndsTheRoadWithOneError) {
    // Points count from 0, so the one at fault is [8, 3], number 2, which lies left of x = 10. The
    // two before it still make a road, and the good point after it is dropped as well.
    Road* road = Make("[[0, 0], [10, 0], [8, 3], [20, 0]]");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(h.CountLog(LogLevel::Error), 1);
    EXPECT_TRUE(h.LogContains("point 2"));
    EXPECT_NEAR(road->surface().back().x, 10, 1e-3);
    // One point spans no ground: the surface stays empty and a second error joins the first, as
    // the harness keeps counting.
    Road* none = Make("[[0, 0]]");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->surface().empty());
    EXPECT_EQ(h.CountLog(LogLevel::Error), 2);
}

// A road without gaps is one run, collided as before: the whole smoothed surface, right to left.
TEST_F(RoadTest, WithoutGapsTheRoadIsOneRunOfItsWholeSurface) {
    Road* road = Make("[[-10, 0], [0, 0], [10, 2], [20, 0], [40, 0]]");
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->runs().size(), 1u);
    EXPECT_EQ(road->runs()[0], road->surface());
    auto chains = road->entity().GetComponents<ChainCollider2D>();
    ASSERT_EQ(chains.size(), 1u);
    std::vector<Vec2> reversed(road->surface().rbegin(), road->surface().rend());
    EXPECT_EQ(std::vector<Vec2>(chains[0]->points.begin(), chains[0]->points.end()), reversed);
}

// A gap is open: nothing drawn or collided over it, a ball dropped in falls past the road's
// foot between its cliffs, and a template cannot be set on the road there.
TEST_F(RoadTest, AGapIsNeitherDrawnNorCollidedAndItsCliffsHoldWhatFallsIn) {
    // The gap cuts the slope from (10, 2) to (20, 0) between listed points, so both cliff edges
    // have to be worked out on the curve.
    Road* road = Make("[[-10, 0], [0, 0], [10, 2], [20, 0], [40, 0]]", R"(, "_Gaps": [[14, 18]], "_Bottom": -8)");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
    ASSERT_EQ(road->runs().size(), 2u);
    EXPECT_NEAR(road->runs()[0].back().x, 14, 1e-4);
    EXPECT_NEAR(road->runs()[0].back().y, road->HeightAt(14), 1e-4);
    EXPECT_NEAR(road->runs()[1].front().x, 18, 1e-4);
    EXPECT_EQ(road->entity().GetComponents<ChainCollider2D>().size(), 2u);
    for (Transform* t : road->transform().children())
        if (auto* f = t->entity().GetComponent<MeshFilter>()) {
            const Bounds b = f->mesh->bounds();
            EXPECT_TRUE(b.max.x <= 14.05f || b.min.x >= 17.95f) << t->entity().name << " covers the gap";
        }
    EXPECT_TRUE(road->InGap(16));
    // The edge itself still belongs to the road: 14 is not in the gap and has a surface, while 16
    // has none.
    EXPECT_FALSE(road->InGap(14));
    EXPECT_FALSE(road->SurfaceTop(16).has_value());
    ASSERT_TRUE(road->SurfaceTop(14).has_value());
    EXPECT_NEAR(*road->SurfaceTop(14), road->HeightAt(14), 1e-3);
    h.Frame();
    // One in the middle, two thrown at the cliffs from below their tops, one beside the gap.
    struct Drop {
        float x, y, vx;
    };
    // The second ball's left side starts at 14.35, so at 6 units a second it meets the cliff at 14
    // after about 0.06 s, still far above the foot at -8. The last ball is the control: the road
    // beside the gap must still carry.
    const Drop drops[] = {{16, 4, 0}, {14.6f, -2, -6}, {17.4f, -2, 6}, {22, 4, 0}};
    std::vector<Rigidbody2D*> balls;
    for (const Drop& d : drops) {
        Entity* ball = BodyBuilders::Make("ball", {d.x, d.y, 0});
        balls.push_back(Body(ball));
        balls.back()->velocity({d.vx, 0});
        Circle(ball, 0.25f);
    }
    h.Seconds(2);
    for (size_t i = 0; i < 3; ++i) {
        const Vec3 p = balls[i]->transform().position();
        EXPECT_LT(p.y, -8) << drops[i].x << ": fell through the gap";
        // A centre can come no nearer to a cliff than the radius of 0.25; 0.2 leaves a little for
        // the contact to sink in.
        EXPECT_GT(p.x, 14 + 0.2f) << drops[i].x << ": passed into the cliff on the left";
        EXPECT_LT(p.x, 18 - 0.2f) << drops[i].x << ": passed into the cliff on the right";
    }
    EXPECT_NEAR(balls[3]->transform().position().y, road->HeightAt(22) + 0.25f, 0.08f);
}

// One list of gaps and what should come of it. A null says means the list is good and no error may
// be logged; otherwise says is a part of the expected message.
struct BadGap {
    const char* gaps;
    const char* says;
    size_t runs;
};

TEST_F(RoadTest, ABadGapIsOneErrorAndTheRoadStaysWholeThere) {
    // A refused gap leaves the road uncut there, but good gaps in the same list still count: with
    // [5, 12] and [10, 15] the second starts before 12 and is dropped, so one cut leaves two runs.
    // [30, 40] is refused because it reaches the road's very end, with no ground beyond it.
    const BadGap cases[] = {
        {"[[18, 14]]", "gap 0 (18.000000 to 14.000000) does not run left to right", 1},
        {"[[-12, -5]]", "gap 0 (-12.000000 to -5.000000) does not lie inside the road", 1},
        {"[[30, 40]]", "does not lie inside the road", 1},
        {"[[5, 12], [10, 15]]", "gap 1 (10.000000 to 15.000000) is not to the right of the one before it", 2},
        {"[[5, 8], [12, 15]]", nullptr, 3},
    };
    for (const BadGap& c : cases) {
        // The harness counts errors over all the cases, so each case looks only at what it added.
        const int before = h.CountLog(LogLevel::Error);
        Road* road = Make("[[-10, 0], [0, 0], [10, 2], [20, 0], [40, 0]]", std::string(R"(, "_Gaps": )") + c.gaps);
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(h.CountLog(LogLevel::Error) - before, c.says ? 1 : 0) << c.gaps;
        if (c.says) {
            EXPECT_TRUE(h.LogContains(c.says)) << c.gaps;
        }
        EXPECT_EQ(road->runs().size(), c.runs) << c.gaps;
        EXPECT_EQ(road->entity().GetComponents<ChainCollider2D>().size(), c.runs) << c.gaps;
    }
}

}  // namespace
}  // namespace sr
