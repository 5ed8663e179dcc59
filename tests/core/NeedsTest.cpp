// What a scene needs loaded: the clips and templates its components declare, followed into
// the templates they place (also those a template places), each once.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "TemplateFolder.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Needs.h"
#include "engine/core/Json.h"
#include "engine/anim/SkeletonData.h"

namespace sr::test {

// Plays its own clip and one kept in a list of structs; places a template named by a field.
class Jukebox : public Component {
public:
    struct Track {
        std::string clip;
        void Reflect(Fields& f) {
            f("clip", clip);
            f.plays(clip);
        }
    };
    std::string clip, spawns;
    std::vector<Track> tracks;
    void Reflect(Fields& f) override {
        f("clip", clip);
        f("spawns", spawns);
        f("tracks", tracks);
        f.plays(clip);
        if (!spawns.empty()) f.places(spawns);
    }
};
SR_COMPONENT(Jukebox);

namespace {

TEST(Needs, FollowTheTemplatesAComponentOrADocumentPlaces) {
    EngineHarness h;
    TemplateFolder t;
    // a spawns b at run time; b places c in its document; c spawns a again (a loop, read once).
    t.Add("Kit/a", R"({"entities":[{"components":[{"type":"Jukebox","clip":"Audios/a","spawns":"Kit/b"}]}]})");
    t.Add("Kit/b", R"({"entities":[{"components":[{"type":"Jukebox","tracks":[{"clip":"Audios/b1"},{"clip":"Audios/b2"}]}]},
                      {"template":"Kit/c"}]})");
    t.Add("Kit/c", R"({"entities":[{"components":[{"type":"Jukebox","clip":"Audios/c","spawns":"Kit/a"}]}]})");
    auto roots = h.Spawn(R"({"entities":[
      {"name":"Box","components":[{"type":"Jukebox","clip":"Audios/here","spawns":"Kit/a"}]},
      {"name":"Off","active":false,"components":[{"type":"Jukebox","clip":"Audios/off","spawns":"Kit/missing"}]}]})");
    const SceneNeeds needs = NeedsOf(roots);
    EXPECT_EQ(needs.clips, (std::vector<std::string>{"Audios/a", "Audios/b1", "Audios/b2", "Audios/c", "Audios/here",
                                                     "Audios/off"}));
    EXPECT_EQ(needs.templates, (std::vector<std::string>{"Kit/a", "Kit/b", "Kit/c"}));  // not the missing one
    EXPECT_EQ(h.CountLog(LogLevel::Error) + h.CountLog(LogLevel::Warning), 0) << h.log().back().text;
}

// A skeleton is a need of its own (what it shows is in its file); a particle's sprite names
// its atlas, as a sprite's does.
TEST(Needs, SkeletonsAndParticleSpritesAreNeedsAndASkeletonNamesTheAtlasesItShows) {
    EngineHarness h;
    TemplateFolder t;
    t.Add("Kit/sparks", R"({"entities":[{"components":[{"type":"ParticleSystem","sprite":"ui/star"}]}]})");
    auto roots = h.Spawn(R"({"entities":[
      {"name":"Dino","components":[{"type":"SkeletonAnimation","skeletonData":"Animations/dino_9"}]},
      {"name":"Box","components":[{"type":"Jukebox","spawns":"Kit/sparks"}]}]})");
    const SceneNeeds needs = NeedsOf(roots);
    EXPECT_EQ(needs.skeletons, (std::vector<std::string>{"Animations/dino_9"}));
    EXPECT_EQ(needs.atlases, (std::vector<std::string>{"ui"}));

    Value rig;
    ASSERT_TRUE(ParseJson(R"({"bones":[{"name":"root"}],"slots":[
      {"name":"body","bone":"root","attachment":"a","attachments":{"a":{"sprite":"dinos/body"},"b":{"sprite":"hats/cap"}}},
      {"name":"tail","bone":"root","attachments":{"t":{"sprite":"dinos/tail"}}}]})", rig));
    auto skeleton = SkeletonData::FromValue(rig, "rig");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->atlases(), (std::vector<std::string>{"dinos", "hats"})) << "each once, a hidden one too";
}

}  // namespace
}  // namespace sr::test
