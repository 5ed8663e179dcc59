// Water in the real engine: the surface law on its own, and the real bus paddling across a
// pond, floating on it, splashing it, and driving through decorative water as on land.
#include <cmath>

#include "WaterScene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "game/events/water/FloatingObject.h"

namespace sr::test {
namespace {

// --- the surface on its own ---

class SurfaceTest : public GameTest {
protected:
    Water* water = nullptr;
    // A water body at the origin with the camera over it.
    void Make(const std::string& fields) {
        Boot(EngineHarness::PhysicsPaced());
        h->LoadScene(R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fieldOfView": 40}]},
  {"id": 2, "name": "Sea", "tag": "Water", "components": [{"type": "Water", )" + fields + R"(}]}
] })");
        water = Scene::Get().Find("Sea")->GetComponent<Water>();
        // One frame lets the water build itself before a test reads its arrays.
        h->Frame();
    }
    // How far node i stands from its rest height: zero at rest, negative when pushed down.
    float Free(int i) const { return water->_NodeYs[size_t(i)] - water->_Tops[size_t(i)]; }
};

TEST_F(SurfaceTest, BuildLaysOutNodesMeshAndOneTriggerPerColumn) {
    Make(R"("_Size": [20, 4], "_EdgeCount": 10, "_Shape": "BottomEllipse")");
    // Ten columns need eleven nodes, spread from -10 to 10 at 20 / 10 = 2 apart.
    ASSERT_EQ(water->_NodeXs.size(), 11u);
    EXPECT_FLOAT_EQ(water->_NodeXs.front(), -10);
    EXPECT_FLOAT_EQ(water->_NodeXs.back(), 10);
    EXPECT_FLOAT_EQ(water->m_EdgeUnit, 2);
    // A bowl: at rest height everywhere, deepest in the middle, shallow at the rims.
    EXPECT_FLOAT_EQ(water->_Tops[5], 2);
    // With a height of 4 the rest surface is at 2 and the middle of the bowl at -2. At the rim the
    // bottom rises to meet the surface.
    EXPECT_NEAR(water->_Bottoms[5], -2, 1e-5);
    EXPECT_NEAR(water->_Bottoms[0], 2, 1e-5);
    ASSERT_TRUE(water->m_Mesh);
    // Two vertices to a node make 22, and two triangles to a column make 10 * 6 = 60 indices.
    EXPECT_EQ(water->m_Mesh->vertices.size(), 22u);
    EXPECT_EQ(water->m_Mesh->triangles.size(), 60u);
    EXPECT_TRUE(water->m_Mesh->Valid());
    EXPECT_EQ(water->m_Colliders.size(), 10u);
    auto* box = water->entity().GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, (Vec2{20, 4}));
    Entity* seg = water->m_Colliders[3].get();
    EXPECT_EQ(seg->name, "Trigger");
    // The segment sits in the middle of its column: for column 3 that is -10 + 7 = -3, and half a
    // unit below the surface at 2.
    EXPECT_NEAR(seg->transform().localPosition().x, -10 + 20 * 3.5f / 10, 1e-5);
    EXPECT_NEAR(seg->transform().localPosition().y, 1.5f, 1e-5);
}

TEST_F(SurfaceTest, TopEllipseIsADomeWithItsOutlineAsTheCollider) {
    Make(R"("_Size": [8, 2], "_EdgeCount": 8, "_Shape": "TopEllipse")");
    // With a height of 2 the dome peaks at 1 and comes down to the flat bottom, -1, at its rims.
    EXPECT_NEAR(water->_Tops[4], 1, 1e-5);
    EXPECT_NEAR(water->_Tops[0], -1, 1e-5);
    EXPECT_NEAR(water->_Bottoms[4], -1, 1e-5);
    ASSERT_EQ(water->_ColliderPoints.size(), 9u);
    EXPECT_EQ(water->entity().GetComponent<PolygonCollider2D>()->points.size(), 9u);
}

TEST_F(SurfaceTest, ASplashPushesItsNodeAndTheEndsStayPinned) {
    Make(R"("_Size": [30, 2], "_EdgeCount": 30)");
    // The nodes run from -15 in steps of 1, so x = 0.2 lies nearest to node 15.
    water->Splash(0.2f, {0, -200});  // a fast drop onto node 15
    EXPECT_LT(water->_Velocities[15], 0);
    h->Seconds(0.3);
    EXPECT_LT(water->_NodeYs[15], water->_Tops[15]);
    // Node 10 was not hit itself, so its movement must have travelled five nodes from the splash.
    EXPECT_NE(Free(10), 0) << "the ripple spreads";
    EXPECT_FLOAT_EQ(Free(0), 0);
    EXPECT_FLOAT_EQ(Free(30), 0);
}

TEST_F(SurfaceTest, MotionFadesOutOverSixNodesAtEachEnd) {
    Make(R"("_Size": [30, 2], "_EdgeCount": 30)");
    // Every node lifted by one: after the edge buffer node i keeps i/6 of it, at both ends.
    water->m_NodeFrom = 0;
    // The range is half-open: 0 to 31 covers nodes 0 to 30.
    water->m_NodeTo = 31;
    for (float& y : water->_NodeYs) y += 1;
    water->UpdateMesh();
    EXPECT_FLOAT_EQ(Free(0), 0);
    EXPECT_FLOAT_EQ(Free(30), 0);
    EXPECT_NEAR(Free(5), 5.f / 6, 1e-5);
    // Node 25 is five from the last one, so it keeps 5/6, just like node 5 at the other end. From
    // node 6 inwards the lift is kept whole.
    EXPECT_NEAR(Free(25), 5.f / 6, 1e-5);
    EXPECT_FLOAT_EQ(Free(6), 1);
}

TEST_F(SurfaceTest, ASplashOutsideTheNodesChangesNothing) {
    Make(R"("_Size": [10, 2], "_EdgeCount": 10)");
    auto before = water->_Velocities;
    // The water spans -5 to 5: this splash is just past the right end, the next a full unit past
    // the left one.
    water->Splash(5.01f, {0, -100});
    water->Splash(-6, {0, -100});
    EXPECT_EQ(water->_Velocities, before);
}

TEST_F(SurfaceTest, FarFromTheCameraTheSurfaceFreezesAndResumesWhenItComesBack) {
    Make(R"("_Size": [40, 2], "_EdgeCount": 400, "_MaxActiveNodes": 40, "_IdleWaveNum": 4,
            "_IdleWaveForce": 0.02, "_IdleWavesSpeed": 20)");
    Entity& cam = Camera::main()->entity();
    // The columns are 0.1 wide, so the camera at x = 0 stands over node 200, and 40 active nodes
    // reach from 180 to 220.
    h->Seconds(0.2);
    // Only the nodes near the camera (20 columns each way) move.
    EXPECT_EQ(water->m_NodeFrom, 180);
    EXPECT_EQ(water->m_NodeTo, 220);
    cam.transform().position({1000, 0, -10});
    h->Frame();
    // From and to being equal is an empty range: no node is updated.
    EXPECT_EQ(water->m_NodeFrom, water->m_NodeTo);
    auto frozen = water->_NodeYs;
    uint64_t meshVersion = water->m_Mesh->version();
    h->Seconds(0.5);
    EXPECT_EQ(water->_NodeYs, frozen);
    EXPECT_EQ(water->m_Mesh->version(), meshVersion) << "the mesh is left alone too";
    cam.transform().position({-19, 0, -10});
    h->Seconds(0.5);
    // At x = -19 the camera is over node 10. Twenty columns to the left would be -10, so the range
    // is cut off at 0.
    EXPECT_EQ(water->m_NodeFrom, 0);
    EXPECT_NE(water->_NodeYs, frozen);
}

TEST_F(SurfaceTest, IdleWavesKeepTheSurfaceMovingFromTheStart) {
    Make(R"("_Size": [20, 2], "_EdgeCount": 80, "_IdleWaveNum": 2, "_IdleWaveForce": 0.01, "_IdleWavesSpeed": 12)");
    float moved = 0;
    // Nodes 6 to 74 of 0 to 80: the six at each end are left out because the motion fades there.
    for (int i = 6; i < 75; ++i) moved = std::max(moved, std::abs(Free(i)));
    EXPECT_GT(moved, 0.001f) << "the build leaves it already rippling";
    // One push a step at every 40th node, travelling along.
    h->Frame();
    int pushed = 0;
    // Idle pushes point down, so negative forces are counted. There may be no more than
    // _IdleWaveNum, here 2.
    for (float f : water->m_IdleForces) pushed += f < 0;
    EXPECT_LE(pushed, 2);
}

// Bad documents: one clear line, no crash, nothing moves.
struct BadWater {
    const char* fields;
    const char* says;  // empty: nothing to say, it simply works
};
class BadWaterTest : public SurfaceTest, public ::testing::WithParamInterface<BadWater> {};

TEST_P(BadWaterTest, IsReportedOnceAndTheLevelGoesOn) {
    Make(GetParam().fields);
    h->Seconds(0.5);
    // Even water that failed to build must take a splash without crashing.
    water->Splash(0, {0, -50});
    std::string says = GetParam().says;
    if (says.empty()) {
        EXPECT_EQ(h->CountLog(LogLevel::Error), 0);
        EXPECT_TRUE(water->m_Mesh);
    } else {
        EXPECT_TRUE(h->LogContains(says));
        // Half a second of frames has passed, so a count of one also shows that the error is not
        // repeated each frame.
        EXPECT_EQ(h->CountLog(LogLevel::Error), 1);
        EXPECT_FALSE(water->m_Mesh);
    }
}

// The last two are odd but valid: fewer active nodes than columns, and none at all. Both must
// still build a mesh without an error.
INSTANTIATE_TEST_SUITE_P(Water, BadWaterTest,
                         ::testing::Values(BadWater{R"("_Size": [10, 2], "_EdgeCount": 0)", "needs two nodes"},
                                           BadWater{R"("_Size": [0, 2], "_EdgeCount": 10)", "no width"},
                                           BadWater{R"("_Size": [10, 2], "_EdgeCount": -3)", "needs two nodes"},
                                           BadWater{R"("_Size": [10, 2], "_EdgeCount": 300, "_MaxActiveNodes": 20)", ""},
                                           BadWater{R"("_Size": [10, 2], "_EdgeCount": 3, "_MaxActiveNodes": 0)", ""}));

// --- the bus in the pond ---

class EveryBusInThePond : public PondTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryBusInThePond, PaddlesAcrossAfloatAndClimbsOutTheFarSide) {
    StartPond(GetParam());
    Vec2 at = BesideBus(250);
    Press(at);
    bool paddled = false;
    // The pond stands at y = -1.9 and is 3 high, so its surface is at -1.9 + 1.5 = -0.4. The body
    // may sink no lower than -1.2, while the basin floor is at -3.
    float lowest = 1e9f, surface = pond->transform().position().y + 1.5f;
    // Up to 2000 frames, 40 seconds, to pass x = 50, which is beyond the basin's far edge at 44.
    for (int i = 0; i < 40 * 50 && X() < 50; ++i) {
        h->Frame();
        // The finger stays ahead of the bus as it goes.
        if (i % 25 == 0) {
            // Every 25 frames, half a second, the finger is lifted and pressed again at a point
            // worked out from where the bus is now.
            Lift(at);
            at = BesideBus(250);
            Press(at);
        }
        if (bus->_TerrainType == Bus::TerrainType::Water) {
            paddled = true;
            lowest = std::min(lowest, bus->_Body->transform().position().y);
        }
    }
    Lift(at);
    EXPECT_TRUE(paddled);
    EXPECT_GT(X(), 50) << "out on the far side";
    EXPECT_EQ(bus->_TerrainType, Bus::TerrainType::Land);
    EXPECT_GT(lowest, surface - 0.8f) << "the bus floats: its body never goes under";
    EXPECT_GE(Heard("water_into"), 1);
    EXPECT_TRUE(pond->m_Rigidbodies.empty()) << "nothing left floating once out";
}

// Range leaves out its upper end, so this runs buses 0 to 5.
INSTANTIATE_TEST_SUITE_P(Water, EveryBusInThePond, ::testing::Range(0, 6));

TEST_F(PondTest, TheBusSplashesTheSurfaceGoingInAndComingOut) {
    StartPond(2);
    Hold(250, 12);
    // At least one splash for going in and one for coming out.
    EXPECT_GE(Heard("water_splash"), 2);
    float moved = 0;
    for (size_t i = 0; i < pond->_NodeYs.size(); ++i) moved = std::max(moved, std::abs(pond->_NodeYs[i] - pond->_Tops[i]));
    EXPECT_GT(moved, 0.005f);
}

TEST_F(PondTest, DecorativeWaterIsDrivenThroughAsLand) {
    StartPond(0, R"("_Type": "Animation")");
    Vec2 at = BesideBus(250);
    bool paddled = false;
    Press(at);
    for (int i = 0; i < 12 * 50; ++i) {
        h->Frame();
        // Checked on every frame and kept, so even a moment of paddling fails the test.
        paddled |= bus->_TerrainType == Bus::TerrainType::Water;
    }
    Lift(at);
    EXPECT_FALSE(paddled);
    EXPECT_TRUE(pond->m_Rigidbodies.empty()) << "no buoyancy";
    EXPECT_EQ(Heard("water_splash"), 0);
    EXPECT_EQ(Heard("water_into"), 0);
    EXPECT_TRUE(pond->m_Colliders.empty()) << "no segment triggers on decorative water";
}

TEST_F(PondTest, OnlyFloatingObjectsFloatAndEachOnlyOnce) {
    StartPond(1);
    // The bus's floating box passes the pond's box and its outline at once: listed once.
    Entity* floating = bus->entity().FindChild("FloatingObject");
    ASSERT_NE(floating, nullptr);
    Hold(250, 4);
    // Counts the entries that point to this one component, so a double listing would show as 2.
    int listed = 0;
    for (auto& f : pond->m_FloatingObjects) listed += f.get() == floating->GetComponent<FloatingObject>();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(pond->m_Rigidbodies.size(), 1u) << "wheels and seats carry no FloatingObject";
}

}  // namespace
}  // namespace sr::test
