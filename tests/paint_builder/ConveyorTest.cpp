// Every bus stands on the workshop's conveyor as it is drawn: the bottom of its wheels on the
// belt's top edge, not floating above it nor sunk into it.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "SeenBox.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"

namespace sr {
namespace {

class Conveyor : public test::GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(Conveyor, TheBusRestsOnTheBelt) {
    Boot();
    App::MgrData()._Bus = BusData(GetParam());
    Scene::Get().LoadScene("builder");
    h->Seconds(1.5);
    const test::SeenBox wheels = test::Seen({"Wheel0", "Wheel1"}), belt = test::Seen({"Belt6"});
    ASSERT_TRUE(wheels.seen() && belt.seen());
    // The wheel's picture keeps a pixel of margin below its rim (at the model's 1.5 times);
    // the belt's dark top edge starts 4 pixels into its picture.
    const float rim = wheels.bottom - 1.5f, edge = belt.top + 4;
    EXPECT_NEAR(rim, edge, 2.f) << "wheels end at " << rim << ", the belt starts at " << edge;
}

INSTANTIATE_TEST_SUITE_P(Buses, Conveyor, ::testing::Range(0, 6),
                         [](const auto& info) { return "bus" + std::to_string(info.param); });

}  // namespace
}  // namespace sr
