// The bus's motion and sound tables as stations, the finish and road events use them.
#include "BusFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/driving/Dino.h"
#include "game/driving/HornScared.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/paint/PaintTextures.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrData.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"

namespace sr::test {
namespace {

using BS = Bus::BusState;

float Alpha(const Ref<SpriteRenderer>& r) { return r->color.a; }

// Held states refuse the ordinary requests; their owners let go through LostController.
TEST_F(BusScene, StandingAndAutoPilotHoldUntilLetGo) {
    Start(0);
    Camera::main()->GetComponent<CameraFollow>()->_isFollow = false;  // as a station leaves it
    for (BS held : {BS::Standing, BS::AutoPilot}) {
        bus->_BusState(BS::LostController);
        bus->_BusState(held);
        ASSERT_EQ(bus->_BusState(), held);
        for (BS asked : {BS::Idle, BS::Forword, BS::Back, BS::Brake}) {
            bus->_BusState(asked);
            EXPECT_EQ(bus->_BusState(), held) << int(asked);
        }
        bus->_BusState(BS::LostController);
        bus->_BusState(BS::Idle);
        EXPECT_EQ(bus->_BusState(), BS::Idle);
        Camera::main()->GetComponent<CameraFollow>()->_isFollow = false;
    }
}

// A station stop and the drive away: the body fades so the seats show, the camera leaves the
// bus for the station view and comes back, the driver's place is given up and taken again.
TEST_F(BusScene, AStopAtAStationAndTheWayOn) {
    Start(0);
    bus->_ViewOffestY = 1.5f;
    auto* follow = Camera::main()->GetComponent<CameraFollow>();
    Ref<Dino> driver = bus->_Seats[0]->_Dino;
    bus->_BusState(BS::LostController);
    bus->_BusState(BS::Standing);
    EXPECT_EQ(bus->_BusState(), BS::Standing);
    EXPECT_FALSE(follow->_isFollow);
    EXPECT_FALSE(bus->_Dino);
    for (auto& w : bus->_Wheels) EXPECT_TRUE(w->GetComponent<Rigidbody2D>()->freezeRotation());
    h->Seconds(1.5);
    EXPECT_NEAR(Alpha(bus->_BodySR), 0, 0.01);
    EXPECT_NEAR(Alpha(bus->_BodyBG), 1, 0.01) << "the cabin stays behind the seats";
    Vec3 cam = Camera::main()->transform().position();
    Vec3 body = bus->_Body->transform().position();
    EXPECT_NEAR(cam.x, body.x, 0.05);
    EXPECT_NEAR(cam.y, body.y + 1.5f, 0.05);
    EXPECT_NEAR(cam.z, -5, 0.05);
    EXPECT_EQ(Heard("cartoon_brake_1"), 1);

    bus->_BusState(BS::AutoPilot);
    EXPECT_EQ(bus->_BusState(), BS::AutoPilot);
    EXPECT_EQ(bus->_Dino, driver);
    h->Seconds(0.9);
    EXPECT_FALSE(follow->_isFollow);
    h->Seconds(0.3);
    EXPECT_TRUE(follow->_isFollow);
    EXPECT_NEAR(Alpha(bus->_BodySR), 1, 0.01);
    EXPECT_NEAR(Camera::main()->transform().position().z, -10, 0.2);
}

// A whole stop as a station runs it, body taken out of the simulation and given back: the
// wheels are still on their axles afterwards and the bus drives on.
TEST_F(BusScene, AfterAStationTheBusDrivesOnWithItsWheels) {
    Start(3);
    Hold(200, 1);
    bus->_ControlState(Bus::ControlState::LostControl);
    bus->_BusState(BS::AutoPilot);
    bus->_BusState(BS::Standing);
    h->Seconds(1.2);
    Rigidbody2D& rb = Body();
    rb.isKinematic(true);
    rb.freezeRotation(true);
    rb.drag(1);
    rb.simulated(false);
    h->Seconds(5);  // the children drag and drop dinosaurs
    rb.drag(0);
    rb.isKinematic(false);
    rb.freezeRotation(false);
    rb.simulated(true);
    bus->_BusState(BS::AutoPilot);
    h->Seconds(1);
    bus->_BusState(BS::LostController);
    bus->_BusState(BS::Idle);
    bus->_ControlState(Bus::ControlState::PlayerControl);
    h->Seconds(1);
    for (size_t i = 0; i < bus->_Wheels.size(); ++i) {
        Vec3 w = bus->_Wheels[i]->transform().position();
        Vec3 axle = bus->transform().TransformPoint(Vec3{bus->m_WheelsJoint[i]->anchor.x, bus->m_WheelsJoint[i]->anchor.y, 0});
        EXPECT_LT(Vec2::Distance({w.x, w.y}, {axle.x, axle.y}), 0.3f) << i;
        EXPECT_TRUE(bus->m_WheelsJoint[i]->isConnected()) << i;
    }
    float x0 = X();
    Hold(200, 2);
    EXPECT_GT(X(), x0 + 5);
    EXPECT_LT(std::abs(DeltaAngle(0, bus->transform().eulerAngles().z)), 10);
}

// While the camera still follows, AutoPilot only changes the wheels and the camera.
TEST_F(BusScene, AutoPilotWhileTheCameraFollowsKeepsTheState) {
    Start(0);
    bus->_BusState(BS::Idle);
    ASSERT_EQ(bus->_BusState(), BS::Idle);
    bus->_BusState(BS::AutoPilot);
    EXPECT_EQ(bus->_BusState(), BS::Idle);
    for (auto& w : bus->_Wheels) {
        auto* rb = w->GetComponent<Rigidbody2D>();
        EXPECT_FLOAT_EQ(rb->drag(), 1);
        EXPECT_FLOAT_EQ(rb->angularDrag(), 1);
        EXPECT_FALSE(rb->freezeRotation());
    }
}

// Braking from speed: the brake squeal, a puff from every tail pipe, wheels locked.
TEST_F(BusScene, BrakingFromSpeedSquealsAndPuffs) {
    Start(4);
    Hold(250, 2);
    ASSERT_GT(std::abs(Vx()), 6);
    bus->_BusState(BS::Brake);
    EXPECT_EQ(Heard("cartoon_brake_6"), 1);
    for (auto& ps : bus->_SmokePS) EXPECT_TRUE(ps->isPlaying());
    for (auto& w : bus->_Wheels) EXPECT_TRUE(w->GetComponent<Rigidbody2D>()->freezeRotation());
    h->Seconds(3);
    EXPECT_LT(std::abs(Vx()), 0.5f);
}

// The engine hums louder with speed; at the finish it is switched off for good.
TEST_F(BusScene, EngineHumFollowsSpeedUntilSwitchedOff) {
    Start(1);
    AudioSource* hum = App::MgrAudio().GetAudio("engine_drive_2");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->loop);
    EXPECT_NEAR(hum->volume, 0.3f, 1e-3);
    Vec2 at = BesideBus(200);
    Press(at);
    h->Seconds(2);
    EXPECT_GT(hum->volume, 0.6f);
    Lift(at);
    bus->StopEngine = true;
    bus->_BusAudioState(Bus::BusAudioState::Stop);
    h->Frame();
    EXPECT_FALSE(App::MgrAudio().IsPlaying("engine_drive_2"));
    EXPECT_EQ(Heard("engine_stop"), 1);
    h->Seconds(1);
    EXPECT_FALSE(App::MgrAudio().IsPlaying("engine_drive_2"));
}

// After an event: one finger decides the direction by screen half; two fingers mean idle.
TEST_F(BusScene, CheckBusStateReadsTheFingersBack) {
    Start(0);
    struct Case {
        std::vector<float> xs;
        BS expected;
    };
    const Case cases[] = {{{900}, BS::Forword}, {{100}, BS::Back}, {{900, 100}, BS::Idle}, {{}, BS::Idle}};
    for (const Case& c : cases) {
        bus->_ControlState(Bus::ControlState::SystemControl);  // fingers land while an event has the bus
        for (size_t i = 0; i < c.xs.size(); ++i) h->Down(int(i), c.xs[i], 400);
        h->Frame();
        bus->_BusState(BS::LostController);
        bus->CheckBusState();
        EXPECT_EQ(bus->_BusState(), c.expected) << c.xs.size();
        for (size_t i = 0; i < c.xs.size(); ++i) h->Up(int(i), c.xs[i], 400);
        h->Frame();
    }
}

// Seats, driver position and the on-board list as stations read them.
TEST_F(BusScene, SeatCountsAndTheDriversPlace) {
    Start(1);
    const size_t n = bus->_Seats.size();
    ASSERT_GE(n, 3u);
    EXPECT_TRUE(bus->CheckSeats());
    EXPECT_EQ(bus->CheckBusDinoNum(), 1);
    for (size_t i = 1; i < n; ++i) bus->_Seats[i]->_DinoID = Platform::kReserved;
    EXPECT_FALSE(bus->CheckSeats()) << "a reserved seat counts as taken";
    EXPECT_EQ(bus->CheckBusDinoNum(), int(n));
    bus->_Seats[n - 1]->_DinoID = Platform::kFree;
    EXPECT_TRUE(bus->CheckSeats());
    Entity& point = *bus->_Seats[0]->_DinoPos;
    for (int id : {3, 6, -1, 7, 42}) {
        bus->ChangeDriverPos(id);
        size_t used = id >= 0 && id <= 6 ? size_t(id) : 0;
        EXPECT_EQ(point.transform().localPosition(), bus->_DriverPos[used]) << id;
    }
    bus->_DinoList.clear();
    bus->RefreshDinoList();
    ASSERT_EQ(bus->_DinoList.size(), 1u);
    EXPECT_EQ(bus->_DinoList[0], bus->_Seats[0]->_Dino);
}

TEST_F(BusScene, SuspensionCanBeSoftenedAndRestored) {
    Start(2);
    JointSuspension2D authored = bus->m_JointSus.at(0);
    bus->SettingJointSus({0.2f, 1.5f, 90});
    for (auto& j : bus->m_WheelsJoint) EXPECT_FLOAT_EQ(j->GetSuspension().frequency, 1.5f);
    bus->RestoreJointSus();
    for (auto& j : bus->m_WheelsJoint) EXPECT_EQ(j->GetSuspension(), authored);
    bus->Weightlessness(0.5f, 2, 0.2f);
    EXPECT_FLOAT_EQ(Body().gravityScale(), 0.5f);
    bus->RestoreDefult();
    EXPECT_FLOAT_EQ(Body().gravityScale(), 3);
    EXPECT_FLOAT_EQ(Body().angularDrag(), 0.05f);
    for (auto& w : bus->_Wheels) EXPECT_FLOAT_EQ(w->GetComponent<Rigidbody2D>()->gravityScale(), 3);
}

// A creature the horn scares off, counting the retreats the bus starts and their steps.
class Scared : public HornScared {
public:
    int retreats = 0, stepsDone = 0;
    Routine IE_BackCellular() override {
        ++retreats;
        co_await WaitForSeconds(0.5f);
        ++stepsDone;
    }
};
SR_COMPONENT(Scared);

// The horn: armed, pressed once on the bus, it honks, shows its wave and chases the bees.
TEST_F(BusScene, TheHornHonksOncePerArming) {
    Start(0);
    Scared* nest = Entity::Create("Nest")->AddComponent<Scared>();
    bus->m_Cellular = nest;
    bus->ShowHorn();
    h->Seconds(0.6);
    Vec2 on = BesideBus(0);
    for (int i = 0; i < 2; ++i) {
        Press(on);
        h->Frame();
        Lift(on);
        h->Frame();
    }
    EXPECT_TRUE(bus->isOnClickHorn);
    h->Seconds(0.3);
    EXPECT_EQ(Heard("cartoon_horn_4"), 1);
    EXPECT_TRUE(bus->_Corrugated->activeSelf());
    EXPECT_EQ(nest->retreats, 0) << "the bees go once the wave has passed";
    h->Seconds(1);
    EXPECT_FALSE(bus->_Corrugated->activeSelf());
    EXPECT_EQ(nest->retreats, 1);
    EXPECT_FALSE(bus->m_Cellular) << "forgotten once sent home";
    h->Seconds(0.6);
    EXPECT_EQ(nest->stepsDone, 1);
    bus->HitEffect();
    EXPECT_TRUE(bus->_HitEffectAni->IsPlaying("Hit1"));
}

// A nest gone before the horn has sounded is not sent home; one gone during its retreat takes
// the retreat with it.
TEST_F(BusScene, TheHornLeavesANestThatIsGone) {
    Start(0);
    Scared* early = Entity::Create("Nest")->AddComponent<Scared>();
    bus->m_Cellular = early;
    bus->OnClickHorn();
    Destroy(&early->entity());
    h->Seconds(1.5);
    EXPECT_FALSE(bus->m_Cellular);
    EXPECT_EQ(Heard("cartoon_horn_4"), 1);

    Scared* late = Entity::Create("Nest")->AddComponent<Scared>();
    bus->m_Cellular = late;
    bus->OnClickHorn();
    h->Seconds(1.3);
    ASSERT_EQ(late->retreats, 1);
    Destroy(&late->entity());
    h->Seconds(1);  // the retreat's second step would touch a nest that is gone
    EXPECT_EQ(Heard("cartoon_horn_4"), 2);
}

// Balloons lift the bus until the last one is gone.
TEST_F(BusScene, BalloonsLiftTheBusUntilTheLastOneGoes) {
    Start(5);
    Entity* balloon = Entity::Create("Balloon", bus->_QiQiuPos.get());
    bus->BusLiftUp();
    h->Seconds(2);
    EXPECT_TRUE(bus->_Up->entity().activeSelf());
    EXPECT_LT(bus->_Up->gravityScale(), -14);
    EXPECT_GT(bus->transform().position().y, 3) << "up and away";
    Destroy(balloon);
    h->Frames(2);
    EXPECT_FALSE(bus->_Up->entity().activeSelf());
    EXPECT_FLOAT_EQ(bus->_Up->gravityScale(), -1);
    EXPECT_FALSE(bus->IsInvoking("CheckQiQiu"));
    EXPECT_FALSE(bus->IsInvoking("LiftUp"));
}

// The body the child painted dresses the body picture; a canvas at half the picture's
// resolution is doubled, one at full resolution is shown as it is. The cabin behind the
// windows stays: through a window of the painted bus the cabin wall is seen, not the sky.
TEST_F(BusScene, ThePaintedBodyDressesTheBusAndKeepsItsCabin) {
    for (int width : {160, 320}) {
        Boot(EngineHarness::PhysicsPaced());
        auto design = LoadReadableTexture("paintkit/bus0_canvas");
        ASSERT_TRUE(design);
        // The design, resampled to the canvas size under test.
        auto tex = Texture::Create(width, width / 2);
        for (int y = 0; y < width / 2; ++y)
            for (int x = 0; x < width; ++x)
                tex->SetPixel32(x, y, design->GetPixel32(x * design->width() / width, y * design->height() / (width / 2)));
        tex->Apply();
        App::MgrData()._BusBodyTex = tex;
        h->LoadScene(RoadScene());
        Entity* made = FromTemplate("bus-0", Vec3{0, 1.1f, 0});
        bus = made ? made->GetComponent<Bus>() : nullptr;
        ASSERT_NE(bus, nullptr);
        float scale = float(320 / tex->width());
        EXPECT_EQ(bus->_BodySR->sprite()->texture, tex) << width;
        EXPECT_EQ(bus->_BodySR->entity().transform().localScale(), (Vec3{scale, scale, scale})) << width;
        EXPECT_NEAR(bus->_BodySR->sprite()->size().x * scale, 3.2f, 1e-3) << width;
        EXPECT_EQ(bus->_BodyBG->spriteName(), "buses/bus0_back");
        h->Frames(2);
        RenderSystem::Get()->DrawFrame();
        auto frame = RenderSystem::Get()->ReadScreen();
        ASSERT_TRUE(frame);
        // The rear window's upper half (picture pixel 46, 40 of 320 x 160): the cabin wall.
        Vec2 at = ScreenOf(bus->_Body->transform().TransformPoint({-1.14f, 0.40f, 0}));
        Color32 seen = frame->GetPixel32(int(at.x), frame->height() - 1 - int(at.y));
        EXPECT_LT(std::abs(seen.r - 0xff) + std::abs(seen.g - 0xf1) + std::abs(seen.b - 0xd6), 40)
            << width << ": " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
        TearDown();
    }
}

// A driver template that is not there: one error naming it, and the bus drives without one.
TEST_F(BusScene, AMissingDriverTemplateIsLoggedAndTheBusStillDrives) {
    EngineOptions o = EngineHarness::PhysicsPaced();
    o.sets = {{"Bus._DinoPre", "dino_99"}};
    Start(0, 0, 0, o);
    EXPECT_FALSE(bus->_Seats[0]->_Dino);
    EXPECT_TRUE(bus->_DinoList.empty());
    int lines = 0;
    for (const auto& r : h->log()) lines += r.text.find("dino_99") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(bus->m_WheelsJoint.size(), 2u) << "the suspension is still the bus's to change";
    Hold(200, 2);
    EXPECT_GT(X(), 4);
}

// Under an expedition's root the lift also clears the expedition's "lift in progress" flag.
TEST_F(BusScene, TheLastBalloonGoneEndsTheExpeditionsLift) {
    Boot(EngineHarness::PhysicsPaced());
    App::MgrData()._Bus = BusData(2);
    h->LoadScene(R"({ "entities": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "CameraFollow"}]},
      {"id": 2, "name": "Road", "tag": "Land", "components": [{"type": "BoxCollider2D", "size": [400, 2], "offset": [0, -1]}]},
      {"id": 3, "name": "BusPos"},
      {"id": 4, "name": "Mgr_Exp", "components": [{"type": "Mgr_Exp", "_BusPos": {"ref": 3},
        "_BusInitPos": [[0, 1.1, 0], [0, 1.1, 0], [0, 1.1, 0], [0, 1.1, 0], [0, 1.1, 0], [0, 1.1, 0]]}]}
    ]})");
    auto* exp = Scene::Get().FindObjectOfType<Mgr_Exp>();
    ASSERT_NE(exp, nullptr);
    ASSERT_TRUE(exp->_Bus);
    bus = exp->_Bus.get();
    EXPECT_EQ(bus->_BusID, 2);
    h->Seconds(1);
    Entity* balloon = Entity::Create("Balloon", bus->_QiQiuPos.get());
    exp->_LiftUp = true;
    bus->BusLiftUp();
    h->Seconds(1);
    EXPECT_TRUE(exp->_LiftUp);
    Destroy(balloon);
    h->Frames(2);
    EXPECT_FALSE(exp->_LiftUp);
}

}  // namespace
}  // namespace sr::test
