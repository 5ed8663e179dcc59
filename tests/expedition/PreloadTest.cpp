// What the meadow decodes while it fades in comes from what its parts play and place: the
// road, the stations and the dinosaurs they bring, the bus, the finish and its show.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Needs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {
namespace {

class Preload : public test::GameTest {};

TEST_F(Preload, TheMeadowsSoundsAndTemplatesComeFromItsParts) {
    Boot();
    App::MgrData()._Bus._ID = 2;
    App::MgrData()._BusPre = Resources::LoadTemplate("Prefabs/bus-2");
    Scene::Get().LoadScene("exp_meadow");
    h->Frames(2);
    Mgr_Exp* exp = Mgr_Exp::Current();
    ASSERT_NE(exp, nullptr);
    std::vector<Entity*> level;
    for (Entity* r : Scene::Get().roots())
        if (!r->persistent()) level.push_back(r);
    const SceneNeeds needs = NeedsOf(level);
    auto has = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    std::vector<std::string> decoded;
    for (const auto& clip : exp->preloadedSounds()) decoded.push_back("Audios/" + clip->name());
    // Every sound the level used to list by hand: boost pad, wheels, dinosaurs, stations, the
    // bus, the finish and the victory show, the home button; decoded as the level began.
    for (const char* clip : {"engine_rev", "car_falldown_hit", "cartoon_squash_hit", "eat_cake", "coin_magic",
                             "engine_stop", "suny_road_trip_short8s", "box-appear_1", "slide_up", "simple-confirm-button",
                             "menu_select_1", "delete_confirm", "button_press", "a01", "a02", "a03", "m_aha_1", "m_aha_2",
                             "m_aha_3", "m_aha_4", "m_aha_5", "m_aha_6", "m_aha_7", "m_aha_8"}) {
        EXPECT_TRUE(has(needs.clips, std::string("Audios/") + clip)) << clip;
        EXPECT_TRUE(has(decoded, std::string("Audios/") + clip)) << clip;
    }
    EXPECT_TRUE(has(decoded, "Audios/meadow_birds"));  // a clip field
    EXPECT_TRUE(has(decoded, "Audios/engine_drive_4"));  // this bus's own engine
    EXPECT_FALSE(has(decoded, "Audios/engine_drive_1"));
    // Placed by the stations (and the dinosaurs they seat), the bus and the finish at run time.
    for (const char* t : {"Prefabs/stationview", "Prefabs/dino_0", "Prefabs/dino_6", "Prefabs/victory"})
        EXPECT_TRUE(has(needs.templates, t)) << t;
    // Shown by the station's view when it opens: decoded with the level, not at that moment.
    EXPECT_TRUE(has(needs.atlases, "station"));
    EXPECT_TRUE(Atlas::Loaded("station"));
    EXPECT_EQ(h->CountLog(LogLevel::Warning) + h->CountLog(LogLevel::Error), 0) << h->log().back().text;
}

}  // namespace
}  // namespace sr
