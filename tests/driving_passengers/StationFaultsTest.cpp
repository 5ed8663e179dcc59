// Bad content and the back key at a stop: a missing dinosaur template or drag clip is one
// clear log line and the stop still works; the back key asks first, freezes the stop while
// it asks, and either carries on or leaves for the title without a half-torn-down scene.
#include "StationFixture.h"

#include "engine/app/Engine.h"
#include "engine/physics/Collider2D.h"
#include "game/core/MgrLevel.h"
#include "game/menus/ConfirmView.h"

namespace sr::test {
namespace {

int LinesWith(const EngineHarness& h, std::string_view text) {
    int n = 0;
    for (const LogRecord& r : h.log()) n += r.text.find(text) != std::string::npos;
    return n;
}

// The candidates name a dinosaur that has no template: one error naming it, the other
// dinosaur waits, and the child can still board, leave and drive on.
TEST_F(StationScene, AMissingDinosaurTemplateIsOneLineAndTheStopGoesOn) {
    EngineOptions o = EngineHarness::PhysicsPaced();
    o.sets = {{"Station._DinoIDs", "[9, 3]"}};
    Start(0, 0, 3, o);
    ASSERT_TRUE(OpenStation());
    EXPECT_EQ(LinesWith(*h, "dino_9"), 1);
    ASSERT_EQ(Waiting().size(), 1u);
    EXPECT_EQ(Waiting()[0]->_DinoID, 3);
    Tap(Waiting()[0]->entity());
    h->Seconds(1.5);
    EXPECT_EQ(bus->_Seats[1]->_DinoID, 3);
    Tap(station()->_ExitButton->transform().position());
    h->Seconds(3);
    EXPECT_EQ(bus->_ControlState(), Bus::ControlState::PlayerControl);
    EXPECT_EQ(LinesWith(*h, "dino_9"), 1) << "said once, not every frame";
}

// A drag clip that does not exist: one warning for the one drag, and the drag works.
TEST_F(StationScene, AMissingDragClipIsOneWarningAndTheDragWorks) {
    EngineOptions o = EngineHarness::PhysicsPaced();
    o.sets = {{"Dino._DragAudioName", "\"no_such_clip\""}};
    Start(0, 0, 3, o);
    ASSERT_TRUE(OpenStation());
    Dino& d = *Waiting().front();
    Vec2 a, b;
    ASSERT_TRUE(bus->_Seats[1]->_Collider->Bounds(a, b));
    Drag(d.entity(), Vec3{(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    h->Seconds(1.5);
    EXPECT_EQ(bus->_Seats[1]->_Dino.get(), &d);
    EXPECT_EQ(LinesWith(*h, "no_such_clip"), 1);
}

class BackAtAStop : public StationScene {
protected:
    ConfirmView* Ask() {
        h->Back();
        h->Frames(2);
        return Scene::Get().FindObjectOfType<ConfirmView>();
    }
    void Press(Entity& button) {
        Vec3 p = button.transform().position();
        float sx = 0, sy = 0;
        ASSERT_TRUE(Engine::Get().worldToScreen(p.x, p.y, p.z, button.layer, sx, sy));
        h->Down(0, sx, sy);
        h->Frame();
        h->Up(0, sx, sy);
        h->Frames(2);
    }
};

// Asked in the middle of a hop: the stop stands still under the question, and "no" lets the
// hop land and the stop carry on to the exit.
TEST_F(BackAtAStop, NoCarriesOnWhereTheStopWas) {
    Start(0);
    ASSERT_TRUE(OpenStation());
    Dino& d = *Waiting().front();
    Tap(d.entity());
    ConfirmView* view = Ask();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Time::timeScale(), 0.f);
    Vec3 frozen = d.transform().position();
    h->Seconds(2);
    EXPECT_EQ(d.transform().position(), frozen) << "the hop waits for the answer";
    EXPECT_EQ(d._DinoType, Dino::DinoType::Head);
    Press(*view->closeButton);
    EXPECT_EQ(Scene::Get().FindObjectOfType<ConfirmView>(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.f);
    h->Seconds(1.5);
    EXPECT_EQ(d._DinoType, Dino::DinoType::Person);
    Tap(station()->_ExitButton->transform().position());
    h->Seconds(3);
    EXPECT_EQ(bus->_ControlState(), Bus::ControlState::PlayerControl);
}

// "Yes" during a stop, and again during the exit routine: the title is loaded, the stop goes
// with its scene, and nothing of it complains on the way out.
TEST_F(BackAtAStop, YesLeavesForTheTitleCleanly) {
    for (bool duringExit : {false, true}) {
        SCOPED_TRACE(duringExit);
        Start(0);
        std::vector<std::string> loads;
        EngineHarness::Keep(App::MgrLevel().Event_BeforeLoad.Connect([&loads](std::string name) { loads.push_back(name); }));
        ASSERT_TRUE(OpenStation());
        if (duringExit) {
            Tap(station()->_ExitButton->transform().position());
            h->Seconds(0.9);
        }
        ConfirmView* view = Ask();
        ASSERT_NE(view, nullptr);
        Press(*view->trueButton);
        EXPECT_EQ(loads, (std::vector<std::string>{"title"}));
        h->Seconds(4);
        EXPECT_EQ(Scene::Get().activeSceneName(), "title");
        EXPECT_EQ(Scene::Get().FindObjectOfType<Station>(true), nullptr);
        EXPECT_EQ(Scene::Get().FindObjectOfType<Dino>(true), nullptr);
        EXPECT_EQ(h->CountLog(LogLevel::Error), 0);
        for (const LogRecord& r : h->log())
            EXPECT_TRUE(r.level != LogLevel::Warning || r.text.find("Ref") == std::string::npos) << r.text;
        TearDown();
    }
}

}  // namespace
}  // namespace sr::test
