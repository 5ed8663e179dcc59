// A small child taps the big round picture of an expedition, not only the dinosaur standing
// on it: anywhere on the button picks the expedition, once.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/menus/ExpButton.h"

namespace sr {
namespace {

class SelectExpPicture : public test::GameTest, public ::testing::WithParamInterface<test::Screen> {};

TEST_P(SelectExpPicture, ATapOnTheRoundPictureEntersTheExpedition) {
    EngineOptions o = EngineHarness::Defaults();
    o.width = GetParam().w;
    o.height = GetParam().h;
    Boot(o);
    RecordLoads();
    App::MgrData()._Bus = BusData(0);
    Scene::Get().LoadScene("select_exp");
    h->Seconds(0.8);
    ExpButton* meadow = nullptr;
    for (ExpButton* b : Scene::Get().FindObjectsOfType<ExpButton>(true))
        if (b->_ExpName == "exp_meadow") meadow = b;
    ASSERT_NE(meadow, nullptr);
    ASSERT_TRUE(meadow->_Button);
    // The middle of the round picture below the dinosaur's stand.
    auto* picture = meadow->_Button->GetComponent<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    const Bounds& box = picture->worldBounds();
    ASSERT_FALSE(box.empty());
    Vec3 middle{box.center().x, box.min.y + box.size().y * 0.3f, 0};
    h->Tap(ScreenOf(middle), 2);
    h->Seconds(1.3);
    EXPECT_EQ(loads, (std::vector<std::string>{"exp_meadow"}));
    EXPECT_FALSE(meadow->_Collider->enabled()) << "and then nothing more takes taps";
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectExpPicture, ::testing::ValuesIn(test::kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr
