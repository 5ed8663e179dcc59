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

class RoadTest : public ::testing::Test, protected BodyBuilders {
protected:
    EngineHarness h;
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
    const float xs[] = {-5, 5, 10, 15, 30};
    std::vector<Rigidbody2D*> balls;
    for (float x : xs) {
        Entity* ball = BodyBuilders::Make("ball", {x, 6, 0});
        balls.push_back(Body(ball));
        Circle(ball, 0.25f);
    }
    h.Seconds(3);
    for (size_t i = 0; i < balls.size(); ++i) {
        float x = balls[i]->transform().position().x;
        EXPECT_NEAR(balls[i]->transform().position().y, road->HeightAt(x) + 0.25f, 0.08f) << xs[i];
    }
    EXPECT_NEAR(road->HeightAt(10), 2, 1e-3);  // the curve passes through its points
    EXPECT_GT(road->HeightAt(5), 0.5f);
}

TEST_F(RoadTest, TheGroundIsDrawnInPiecesThatMeetAndCoverTheWholeRoad) {
    Road* road = Make("[[0, 0], [50, 1], [100, 0]]", R"(, "_ChunkLength": 16, "_Bottom": -8)");
    ASSERT_NE(road, nullptr);
    std::vector<const Mesh*> pieces;
    for (Transform* t : road->transform().children())
        if (auto* f = t->entity().GetComponent<MeshFilter>()) pieces.push_back(f->mesh.get());
    ASSERT_GE(pieces.size(), 6u);
    ASSERT_LE(pieces.size(), 8u);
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
    Road* road = Make("[[0, 0], [10, 0], [8, 3], [20, 0]]");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(h.CountLog(LogLevel::Error), 1);
    EXPECT_TRUE(h.LogContains("point 2"));
    EXPECT_NEAR(road->surface().back().x, 10, 1e-3);
    Road* none = Make("[[0, 0]]");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->surface().empty());
    EXPECT_EQ(h.CountLog(LogLevel::Error), 2);
}

}  // namespace
}  // namespace sr
