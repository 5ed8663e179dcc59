// The meadow's first stop with every bus, on 4:3 and 21:9: the bus stops on the mark and the
// clouds, their dinosaurs, the seats and the exit button are all in the picture. Set
// SR_KEEP_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"
#include "game/driving/SlowDown.h"
#include "game/driving/Station.h"

namespace sr::test {
namespace {

class MeadowStop : public GameTest, public ::testing::WithParamInterface<std::tuple<int, Screen>> {};

TEST_P(MeadowStop, EverythingAtTheFirstStopIsInThePicture) {
    auto [busId, screen] = GetParam();
    std::string file = "meadow_stop_bus" + std::to_string(busId) + "_" + screen.name + ".png";
    Boot(EngineHarness::PhysicsPaced(screen.w, screen.h));
    App::MgrData()._Bus = BusData(busId);
    Scene::Get().LoadScene("exp_meadow");
    h->Frames(2);
    auto* exp = Mgr_Exp::Current();
    ASSERT_NE(exp, nullptr);
    ASSERT_TRUE(exp->_Bus);
    Bus& bus = *exp->_Bus;
    SlowDown* first = nullptr;
    for (SlowDown* s : Scene::Get().FindObjectsOfType<SlowDown>())
        if (s->_StationID == 1) first = s;
    ASSERT_NE(first, nullptr);
    // Set down on the road a little before the stop; the approach takes it from there.
    Vec3 mark = first->_StopPos->transform().position();
    bus.transform().position({mark.x - 6, mark.y + 1.5f, 0});
    bus.body()->velocity({0, 0});
    Station* st = nullptr;
    for (int i = 0; i < 1500 && !(st && st->m_checkinfo); ++i) {
        h->Frame();
        st = first->_Station.get();
    }
    ASSERT_TRUE(st && st->m_checkinfo) << "bus-" << busId << " at " << bus.transform().position().x << ", mark " << mark.x;
    h->Seconds(0.8);
    Camera* cam = Camera::main();
    auto inView = [&](Vec3 world, const std::string& what) {
        Vec3 v = cam->WorldToViewportPoint(world);
        EXPECT_TRUE(v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f) << what << " at " << v.x << ", " << v.y;
    };
    for (const Ref<Platform>& p : st->_Platforms) {
        inView(p->transform().position() + Vec3{-0.6f, 0, 0}, p->entity().name + "'s left end");
        inView(p->transform().position() + Vec3{0.6f, 1.1f, 0}, "the top of " + p->entity().name + "'s dinosaur");
        // Clear of the bus's roof: the lowest cloud stands above every seat's window.
        for (const Ref<Platform>& s : bus._Seats)
            EXPECT_GT(p->transform().position().y, s->_DinoPos->transform().position().y + 0.3f) << p->entity().name;
    }
    inView(st->_ExitButton->transform().position(), "the exit button");
    for (const Ref<Platform>& s : bus._Seats) inView(s->_DinoPos->transform().position(), s->entity().name);

    if (std::getenv("SR_KEEP_SHOTS")) {
        const std::string path = h->TempPath(file);
        Engine::Get().pendingScreenshot = path;
        h->Frame();
        KeepShot(path, file);
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, MeadowStop, ::testing::Combine(::testing::Range(0, 6), ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                             return "bus" + std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace sr::test
