// The dinosaur and station templates as shipped: they load without a complaint and carry what
// the code relies on.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UIDragObject.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"
#include "game/driving/Station.h"

namespace sr {
namespace {

// Each test boots the game with a scene holding only a camera, makes templates by name and
// inspects the live entities. A final count of logged warnings and errors catches complaints that
// no single check looks for.
class PassengerTemplates : public test::GameTest {
protected:
    void SetUp() override {
        Boot();
        h->LoadScene(R"({"entities":[{"id":1,"name":"Main Camera","tag":"MainCamera",
          "transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]}]})");
    }
    // Runs two frames after making the entity, so the checks see it after it has lived in the loop
    // and not just as built. A null result is passed on unchanged, so callers assert on it before
    // use.
    Entity* Make(const std::string& name) {
        Entity* made = test::FromTemplate(name);
        h->Frames(2);
        return made;
    }
};

TEST_F(PassengerTemplates, EveryDinosaurHasItsIdCollidersDragAndEveryAnimationItsStatesPlay) {
    // Names are matched as exact strings, so renaming an animation in the skeleton data means
    // changing it here too.
    static const char* const kNames[] = {
        "likai", "tuodong", "chuxian", "dengdai", "chengkedaiji", "chi", "kaiche", "jinzhang", "chengkekaixin",
        "chaojikaixin", "changshijiandengdai1", "changshijiandengdai2", "kaiche2", "kaiche3", "kaichekaixin",
        "chengkechangshijiandengdai", "chengkechangshijiandengdai2", "chengkedaiji2", "dianjixiaoguo"};
    // Ids run from 0 to 6 and form both names: id 3 loads dino_3 and expects the drag sound
    // dino_drag_3. A failed ASSERT ends the whole test, so later ids then go unchecked.
    for (int id = 0; id < 7; ++id) {
        SCOPED_TRACE(id);
        Entity* e = Make("dino_" + std::to_string(id));
        ASSERT_NE(e, nullptr);
        Dino* d = e->GetComponent<Dino>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->_DinoID, id);
        EXPECT_EQ(d->_DragAudioName, "dino_drag_" + std::to_string(id));
        EXPECT_NE(e->GetComponent<CircleCollider2D>(), nullptr);
        EXPECT_NE(e->GetComponent<PolygonCollider2D>(), nullptr);
        EXPECT_NE(e->GetComponent<UIDragObject>(), nullptr);
        ASSERT_NE(e->GetComponent<Rigidbody2D>(), nullptr);
        EXPECT_TRUE(e->GetComponent<Rigidbody2D>()->isKinematic());
        // Must hold before the loop below, which dereferences it for every name.
        ASSERT_TRUE(d->_DinoAni);
        for (const char* n : kNames) EXPECT_TRUE(d->_DinoAni->HasAnimation(n)) << n;
    }
    // Counted once after the loop, so a complaint from any of the seven templates fails here,
    // without telling which.
    EXPECT_EQ(h->CountLog(LogLevel::Warning) + h->CountLog(LogLevel::Error), 0);
}

TEST_F(PassengerTemplates, StationViewHasPlatformsWithPointsAnExitButtonAndTheHandHint) {
    Entity* view = Make("stationview");
    ASSERT_NE(view, nullptr);
    Station* st = view->GetComponentInChildren<Station>(true);
    ASSERT_NE(st, nullptr);
    ASSERT_TRUE(st->_ExitButton);
    EXPECT_NE(st->_ExitButton->GetComponent<Collider2D>(), nullptr);
    ASSERT_TRUE(st->_FingerGuiding);
    EXPECT_FALSE(st->_FingerGuiding->activeSelf());
    ASSERT_GE(st->_Platforms.size(), 3u) << "room for two waiting and one getting off";
    for (const Ref<Platform>& p : st->_Platforms) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->_DinoPos);
        EXPECT_TRUE(p->entity().CompareTag("Platform"));
        ASSERT_TRUE(p->_Collider);
        EXPECT_TRUE(p->_Collider->isTrigger);
        // The link must lead back to this very instance, not merely to some station.
        EXPECT_EQ(p->_Station.get(), st);
        // A limit instead of exact zero lets a template keep a tiny scale: 0.001 passes, 0.01 does
        // not.
        EXPECT_LT(p->transform().localScale().x, 0.01f) << "hidden until the station pops it in";
    }
    EXPECT_EQ(h->CountLog(LogLevel::Warning) + h->CountLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sr
