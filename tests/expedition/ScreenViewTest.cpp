// What the demo player sees: pictures on screen with their boxes in pixels; hidden, clear or
// off-screen ones are not seen.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineHarness.h"
#include "engine/automation/ScreenView.h"

namespace sr {
namespace {

TEST(ScreenView, ReportsWhatIsDrawnWhereAndNothingAPlayerCouldNotSee) {
    EngineHarness h;
    h.LoadScene(R"({"entities": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3.84}]},
      {"id": 2, "name": "Sun", "transform": {"position": [2.56, 1.92, 0]}, "components": [{"type": "SpriteRenderer", "sprite": "select_exp/sun"}]},
      {"id": 3, "name": "Ghost", "components": [{"type": "SpriteRenderer", "sprite": "select_exp/cloud", "color": [1, 1, 1, 0]}]},
      {"id": 4, "name": "Away", "transform": {"position": [40, 0, 0]}, "components": [{"type": "SpriteRenderer", "sprite": "select_exp/cloud"}]},
      {"id": 5, "name": "Off", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "select_exp/cloud"}]}
    ]})");
    h.Frame();
    auto seen = ScreenView::Look();
    ASSERT_EQ(seen.size(), 1u);
    const SeenPicture& sun = seen[0];
    EXPECT_EQ(sun.picture, "select_exp/sun");
    EXPECT_EQ(sun.entity, "Sun");
    // 100 px a unit on a 1024 x 768 screen, y down: the sun's centre at (768, 192), 200 px wide.
    EXPECT_NEAR(sun.centre().x, 768, 2);
    EXPECT_NEAR(sun.centre().y, 192, 2);
    EXPECT_NEAR(sun.width(), 200, 3);
    EXPECT_FALSE(sun.ui);
}

}  // namespace
}  // namespace sr
