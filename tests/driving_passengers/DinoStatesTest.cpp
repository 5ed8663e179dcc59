// The dinosaur's state table: what each state plays, says and how it is drawn, the reactions'
// pause and their way back to None, and the passenger idle that is not restarted.
#include <gtest/gtest.h>

#include "SeatedDino.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr::test {
namespace {

using DS = Dino::DinoState;

class DinoStates : public GameTest {
protected:
    void SetUp() override {
        Boot();
        h->LoadScene(R"({"entities":[
          {"id":1,"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]},
          {"id":2,"name":"Seat","components":[{"type":"Platform","_PlatformID":1,"_DinoPos":{"ref":3}}]},
          {"id":3,"name":"DinoPos","parent":2}]})");
        dino = SeatPassenger(*Scene::Get().FindObjectOfType<Platform>(), "dino_2");
        ASSERT_NE(dino, nullptr);
        h->Seconds(3.1);  // past the first reaction pause
    }
    std::string Anim() const { return dino->_DinoAni->CurrentName(0); }
    int Order() const { return dino->_DinoAni->renderer()->sortingOrder; }
    int Heard(std::initializer_list<const char*> clips) const {
        int n = 0;
        for (const char* c : clips) n += GameTest::Heard(c);
        return n;
    }
    Dino* dino = nullptr;
};

TEST_F(DinoStates, EachStatePlaysItsAnimationAtItsDrawingOrder) {
    struct Case {
        DS state;
        const char* animation;  // what plays at once
        const char* then;       // what follows once it has played
        int order;
        std::initializer_list<const char*> voice;
    };
    const Case cases[] = {
        {DS::JumpOut, "likai", "likai", 200, {}},
        {DS::Drag, "tuodong", "tuodong", 200, {"dino_drag_2"}},
        {DS::HeadIdle, "chuxian", "dengdai", 30, {}},
        {DS::CarInIdle, "chengkedaiji", "chengkedaiji", 50, {}},
        {DS::Driver, "kaiche", "kaiche", 50, {}},
        {DS::Eat, "chi", "chengkedaiji", 50, {"eat_cake"}},
        {DS::Suprise, "jinzhang", "chengkedaiji", 50, {"a01", "a02", "a03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        int before = Heard(c.voice);
        dino->_DinoState(c.state);
        EXPECT_EQ(dino->_DinoState(), c.state);
        h->Frame();
        EXPECT_EQ(Anim(), c.animation);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(Heard(c.voice) - before, c.voice.size() ? 1 : 0);
        h->Seconds(dino->_DinoAni->CurrentDuration(0) + 0.05);
        EXPECT_EQ(Anim(), c.then);
        h->Seconds(3.1);  // past the reaction pause for the next case
    }
}

TEST_F(DinoStates, HappyPicksOneOfTwoJoysAndAnAha) {
    dino->_DinoState(DS::Happy);
    h->Frame();
    EXPECT_TRUE(Anim() == "chengkekaixin" || Anim() == "chaojikaixin") << Anim();
    EXPECT_EQ(Heard({"m_aha_1", "m_aha_2", "m_aha_3", "m_aha_4", "m_aha_7", "m_aha_8"}), 1);
    h->Seconds(2.1);
    EXPECT_EQ(dino->_DinoState(), DS::None) << "a reaction ends in None after 2 s";
}

// A second reaction within 3 s of the first is refused, surprise and joy alike.
TEST_F(DinoStates, ReactionsPauseThreeSeconds) {
    dino->_DinoState(DS::Suprise);
    h->Seconds(2.5);
    EXPECT_EQ(dino->_DinoState(), DS::None);
    dino->_DinoState(DS::Happy);
    EXPECT_EQ(dino->_DinoState(), DS::None) << "refused 2.5 s after the last";
    h->Seconds(0.6);
    dino->_DinoState(DS::Happy);
    EXPECT_EQ(dino->_DinoState(), DS::Happy);
}

// The next surprise after a car bump sounds disappointed; None clears the flag.
TEST_F(DinoStates, AngrySurpriseAfterABumpThenNormalAgain) {
    dino->isPlayAngryAudio = true;
    dino->_DinoState(DS::Suprise);
    EXPECT_EQ(Heard({"m_disapoint_2", "m_disapoint_7"}), 1);
    h->Seconds(2.1);
    EXPECT_FALSE(dino->isPlayAngryAudio);
}

// A passenger already showing its idle keeps its state when asked for CarInIdle.
TEST_F(DinoStates, CarInIdleOverTheIdleAnimationKeepsTheState) {
    dino->_DinoState(DS::Eat);
    h->Seconds(2);
    ASSERT_EQ(dino->_DinoState(), DS::None);
    ASSERT_EQ(Anim(), "chengkedaiji");
    dino->_DinoState(DS::CarInIdle);
    EXPECT_EQ(dino->_DinoState(), DS::None);
}

// A reaction's way back to None does not undo what happened to the dinosaur since.
TEST_F(DinoStates, AReactionDoesNotEndAStateThatFollowedIt) {
    dino->_DinoState(DS::Happy);
    h->Seconds(0.5);
    dino->_DinoState(DS::Driver);
    h->Seconds(2);
    EXPECT_EQ(dino->_DinoState(), DS::Driver);
}

}  // namespace
}  // namespace sr::test
