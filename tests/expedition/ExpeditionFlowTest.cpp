// The expedition's own flow in the real first expedition: the bus made from the game data,
// the finish heard once, the victory show and the way home.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTest.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/driving/Bus.h"
#include "game/driving/CameraFollow.h"
#include "game/driving/GameOver.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/VictoryInterface.h"
#include "SeenBox.h"
#include "engine/render/SpriteRenderer.h"

namespace sr {
namespace {

class Expedition : public test::GameTest {
protected:
    void Enter(int bus, bool handOver) {
        Boot();
        RecordLoads();
        App::MgrData()._Bus = BusData(bus);
        if (handOver) App::MgrData()._BusPre = Resources::LoadTemplate("Prefabs/bus-" + std::to_string(bus));
        Scene::Get().LoadScene("exp_meadow");
        h->Frame();
        exp = Mgr_Exp::Current();
        ASSERT_NE(exp, nullptr);
    }
    // Moves the whole bus (body and wheels) to x on the road, at rest.
    void PutBusAt(float x) {
        Bus* bus = exp->_Bus.get();
        Vec3 p = bus->transform().position();
        bus->transform().position({x, p.y + 0.3f, p.z});
        bus->body()->velocity({0, 0});
        for (auto& w : bus->_Wheels) w->GetComponent<Rigidbody2D>()->velocity({0, 0});
    }
    Mgr_Exp* exp = nullptr;
};

TEST_F(Expedition, TheChosenBusStartsOnItsMarkWithTheCameraOnItsBody) {
    for (bool handOver : {true, false}) {
        Enter(4, handOver);
        ASSERT_NE(exp->_Bus.get(), nullptr) << handOver;
        EXPECT_EQ(exp->_Bus->_BusID, 4);
        EXPECT_EQ(App::MgrData()._BusPre, nullptr);
        EXPECT_EQ(&exp->_Bus->transform().parent()->entity(), exp->_BusPos.get());
        EXPECT_FLOAT_EQ(exp->_Bus->_ViewOffestY, exp->_ViewOffestY[4]);
        EXPECT_EQ(exp->m_CameraFollow->_Target.get(), exp->_Bus->_Body.get());
        Vec3 start = exp->_Bus->transform().localPosition();
        EXPECT_NEAR(start.x, exp->_BusInitPos[4].x, 0.3f);
        h->Seconds(2);
        // Settled on its wheels, not tipped, one level tune playing quietly.
        EXPECT_NEAR(exp->_Bus->transform().eulerAngles().z, 0, 8);
        int tunes = 0;
        for (const auto& tune : Mgr_Exp::LevelMusic()) tunes += Heard(tune);
        EXPECT_EQ(tunes, 1);
    }
}

TEST_F(Expedition, TheFinishIsHeardOnceTheShowPlaysAndTheTitleFollows) {
    Enter(2, true);
    GameOver* over = Scene::Get().FindObjectOfType<GameOver>();
    ASSERT_NE(over, nullptr);
    const float line = over->_Stop->transform().position().x;
    PutBusAt(line - 14);
    h->Seconds(2.5);
    EXPECT_TRUE(over->m_Stop);
    EXPECT_EQ(Heard(GameOver::kFinishJingle), 1);  // not restarted while in the approach
    EXPECT_EQ(exp->_Bus->_ControlState(), Bus::ControlState::SystemControl);
    // Rolled back over the line and on again: still heard once.
    PutBusAt(line - 3);
    exp->_Bus->body()->velocity({6, 0});
    h->Seconds(3);
    EXPECT_EQ(Scene::Get().FindObjectsOfType<VictoryInterface>().size(), 1u);
    EXPECT_TRUE(exp->_Bus->StopEngine);
    EXPECT_EQ(Heard("engine_stop"), 1);
    VictoryInterface* show = Scene::Get().FindObjectOfType<VictoryInterface>();
    Vec3 cam = Camera::main()->transform().position();
    EXPECT_NEAR(show->transform().position().x, cam.x, 1.5f);
    // The child's bus is on screen and drawn over the whole victory screen, riders and all.
    const test::SeenBox busSeen = test::Seen({"BodySR"});
    EXPECT_TRUE(busSeen.seen() && busSeen.Inside(test::kScreens[0])) << "the bus is in the picture";
    int front = 0;
    for (SpriteRenderer* r : show->entity().GetComponentsInChildren<SpriteRenderer>(true))
        front = std::max(front, r->sortingLayerValue());
    for (Renderer* r : exp->_Bus->entity().GetComponentsInChildren<Renderer>(true))
        EXPECT_GT(r->sortingLayerValue(), front) << r->entity().name << " is behind the victory screen";
    const int stars = int(show->_Stars.size());
    h->Seconds(8);
    EXPECT_EQ(Heard("coin_magic"), stars);
    EXPECT_EQ(loads, (std::vector<std::string>{"title"}));
}

// Stations, aids and the finish all reach the bus through one accessor, which must hold in any
// scene: none at all, a bare road with a bus, and the expedition before and after it places one.
TEST_F(Expedition, TheSceneBusIsTheExpeditionsOrTheOneOnTheRoadOrNone) {
    Boot();
    EXPECT_EQ(Mgr_Exp::Current(), nullptr);
    EXPECT_EQ(Mgr_Exp::SceneBus(), nullptr);
    Entity* road = test::FromTemplate("bus-1", {3, 1, 0});
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(Mgr_Exp::SceneBus(), road->GetComponent<Bus>());

    Enter(3, false);
    EXPECT_EQ(Mgr_Exp::SceneBus(), exp->_Bus.get());
    EXPECT_EQ(exp->_Bus->_BusID, 3);
    Destroy(&exp->_Bus->entity());
    h->Frame();
    EXPECT_EQ(Mgr_Exp::SceneBus(), nullptr);
}

TEST(VictoryVoice, EachShowHasItsVoiceTimingAndOtherIdsStaySilent) {
    struct Case {
        int id;
        float delay;
        size_t clips;
    };
    const Case cases[] = {{1, 0.2f, 3}, {2, 1.f, 3}, {3, 1.5f, 5}, {4, 0.6f, 3}, {5, 1.f, 3}, {6, 1.2f, 3}};
    for (const Case& c : cases) {
        float delay = 0;
        std::vector<std::string> clips;
        ASSERT_TRUE(VictoryInterface::VoiceFor(c.id, delay, clips)) << c.id;
        EXPECT_FLOAT_EQ(delay, c.delay) << c.id;
        EXPECT_EQ(clips.size(), c.clips) << c.id;
    }
    float delay = 0;
    std::vector<std::string> clips;
    EXPECT_FALSE(VictoryInterface::VoiceFor(0, delay, clips));
    EXPECT_FALSE(VictoryInterface::VoiceFor(7, delay, clips));
}

}  // namespace
}  // namespace sr
