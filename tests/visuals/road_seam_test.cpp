// The road reads as one continuous shape: its curve keeps designed flat stretches flat and
// never swings past its points, and the ground drawn in pieces shows no step, neither where
// two pieces meet nor inside one, at any of the zooms the bus's speed gives the camera.
#include <cmath>
#include <sstream>

#include "BackendShot.h"
#include "game/driving/Road.h"

namespace sr::test {
namespace {

// The meadow's first hill: uneven spacing, flat on both sides.
const std::vector<Vec2> kHill = {{-30, 0}, {0, 0}, {19.14f, 0}, {26.1f, 0.6f}, {34.8f, 1.8f},
                                 {43.5f, 0.8f}, {52.2f, 0}, {80, 0}};

std::string PointsJson(const std::vector<Vec2>& pts) {
    std::ostringstream o;
    o << "[";
    for (size_t i = 0; i < pts.size(); ++i) o << (i ? ", " : "") << "[" << pts[i].x << ", " << pts[i].y << "]";
    o << "]";
    return o.str();
}

TEST(RoadCurve, StaysWithinItsPointsIsFlatWhereTheyAreAndBendsWithoutKinks) {
    const std::vector<std::vector<Vec2>> cases = {
        kHill,
        {{0, 0}, {10, 2}, {20, 0}, {40, 0}},                           // a lone hill
        {{0, 0}, {3, 0}, {40, 4}, {42, 4.2f}, {60, -1}, {61, -1}},     // close and far points mixed
        {{0, 3.2f}, {20.88f, 3.2f}, {31.32f, 2}, {41.76f, 0.6f}, {52.2f, 0}, {107.9f, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const auto& p = cases[c];
        const auto s = Road::Smooth(p, 0.5f);
        size_t seg = 0;
        for (const Vec2& q : s) {
            while (seg + 2 < p.size() && q.x > p[seg + 1].x) ++seg;
            const float lo = std::min(p[seg].y, p[seg + 1].y), hi = std::max(p[seg].y, p[seg + 1].y);
            EXPECT_GE(q.y, lo - 1e-5f) << "case " << c << " x " << q.x;
            EXPECT_LE(q.y, hi + 1e-5f) << "case " << c << " x " << q.x;
        }
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            // Through every point, and the slope just before it matches the slope just after.
            auto at = std::find_if(s.begin(), s.end(), [&](const Vec2& q) { return std::abs(q.x - p[i].x) < 1e-4f; });
            ASSERT_NE(at, s.end()) << "case " << c << " point " << i;
            EXPECT_NEAR(at->y, p[i].y, 1e-5f);
            ASSERT_TRUE(at - s.begin() >= 2 && s.end() - at >= 3) << "case " << c << " point " << i;
            // One-sided slopes from three samples each side, exact for a parabola: a kink
            // shows as the two disagreeing.
            const Vec2 l2 = *(at - 2), l1 = *(at - 1), m = *at, r1 = *(at + 1), r2 = *(at + 2);
            const float hl = m.x - l1.x, hr = r1.x - m.x;
            ASSERT_NEAR(l1.x - l2.x, hl, 1e-3f);
            ASSERT_NEAR(r2.x - r1.x, hr, 1e-3f);
            const float before = (3 * m.y - 4 * l1.y + l2.y) / (2 * hl), after = (-3 * m.y + 4 * r1.y - r2.y) / (2 * hr);
            EXPECT_NEAR(before, after, 0.01f) << "case " << c << " point " << i;
        }
    }
}

class RoadSeam : public BackendShot {};

TEST_P(RoadSeam, TheOutlineRunsStraightAcrossEveryPieceOnFlatGroundAtEveryZoom) {
    Boot(1024, 768);
    // Short pieces, so several joins fall on each flat stretch.
    auto roots = harness->Spawn(R"({"entities": [{"id": 1, "name": "Road", "components": [{"type": "Road", "_Points": )" +
                                PointsJson(kHill) + R"(, "_ChunkLength": 3}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    Camera* cam = MakeCamera(false, {0, 0, -10}, {0.56f, 0.83f, 0.96f, 1});
    cam->fieldOfView = 42;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 200;
    const Color32 edge = Color32::From(roots[0]->GetComponent<Road>()->_EdgeColor);
    struct Stretch {
        float from, to;
    };
    for (Stretch flat : {Stretch{0.3f, 18.8f}, Stretch{52.5f, 79.5f}}) {
        for (float z : {10.f, 12.7f, 15.3f, 18.1f, 22.f}) {
            const float mid = (flat.from + flat.to) / 2;
            cam->transform().position({mid, 1.1f, -z});
            const std::string name = "road_" + std::to_string(int(mid)) + "_" + std::to_string(int(z * 10));
            Shoot(name);
            const int x0 = std::max(0, int(std::ceil(cam->WorldToScreenPoint({flat.from, 0, 0}).x)));
            const int x1 = std::min(width(), int(cam->WorldToScreenPoint({flat.to, 0, 0}).x));
            ASSERT_GT(x1 - x0, 200) << name;
            int top0 = -1, bottom0 = -1, steps = 0;
            for (int x = x0; x < x1; ++x) {
                int top = -1, bottom = -1;
                for (int y = 0; y < height(); ++y)
                    if (Distance(At(x, y), edge) < 40) {
                        if (top < 0) top = y;
                        bottom = y;
                    } else if (top >= 0) {
                        break;
                    }
                ASSERT_GE(top, 0) << name << " column " << x;
                if (x == x0) {
                    top0 = top;
                    bottom0 = bottom;
                    EXPECT_GE(bottom - top + 1, int(0.08f * 384 / (std::tan(21 * 3.14159265f / 180) * z)) - 1) << name;
                }
                steps += top != top0 || bottom != bottom0;
            }
            EXPECT_EQ(steps, 0) << name << ": columns " << x0 << " to " << x1 << " where the outline is not on rows "
                                << top0 << " to " << bottom0;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RoadSeam, ::testing::Values("software", "opengl"));

}  // namespace
}  // namespace sr::test
