// The App's gesture root: made once with the root, kept across scene changes, and the switch
// stations use to turn finger events off and on.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/input/Gestures.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"

namespace sr {
namespace {

TEST(GestureRoot, OutlivesSceneChangesAndSwitchesFingerEventsOffAndOn) {
    App::ResetForTests();
    {
        EngineHarness h;
        h.LoadScene(R"({"entities": [{"id": 1, "name": "A"}]})", "a");
        App::CheckPreExist();
        h.Frame();
        ASSERT_EQ(Scene::Get().FindObjectsOfType<GestureInput>(true).size(), 1u);
        int downs = 0;
        Connection handle = Gestures::OnFingerDown().Connect([&](const FingerEvent&) { ++downs; });
        h.LoadScene(R"({"entities": [{"id": 1, "name": "B"}]})", "b");
        h.Frame();
        ASSERT_EQ(Scene::Get().FindObjectsOfType<GestureInput>(true).size(), 1u);

        MgrTool::CloseGestures(true);
        h.Down(0, 100, 100);
        h.Frame();
        h.Up(0, 100, 100);
        h.Frame();
        EXPECT_EQ(downs, 0);
        MgrTool::OpenGestures(true);
        h.Down(0, 100, 100);
        h.Frame();
        h.Up(0, 100, 100);
        h.Frame();
        EXPECT_EQ(downs, 1);
        handle.Disconnect();
    }
    App::ResetForTests();
}

}  // namespace
}  // namespace sr
