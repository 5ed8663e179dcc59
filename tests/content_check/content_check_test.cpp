// The content check over a small repository written for each test, and over the real one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "TempDir.h"
#include "content_check.h"

namespace fs = std::filesystem;
using contentcheck::CheckContent;
using contentcheck::LoadManifest;
using contentcheck::Manifest;
using contentcheck::Report;

namespace {

// Each test starts from this table, which SetUp writes out as a small repository in a temporary
// folder. A test then adds or replaces files with Write, may adjust manifest_, and calls Check,
// whose Report it compares with what the change should cause. Both kinds of edit must come before
// Check, which takes the files and the manifest as they stand. Every name used in the table
// resolves, and several tests count on that by expecting exactly one missing name or one problem
// after their own edit. An asset added here without a use also changes the list of unused ones
// that the first test compares exactly.
const std::map<std::string, std::string> kFixture = {
    {"content/audio/CLIPS.txt", "coin\njump\nengine_drive_1\nengine_drive_2\nm_aha_1\nm_aha_2\nbee\nArea Paint/brush\nspare_clip\n"},
    {"content/art/SPRITES.txt", "# sprites\nui/coin\nui/key_0\ndinos/d0_body\nbuses/bus0_body\nbuses/spare\n"},
    {"content/animations/moves.json", R"({"animations": {"dengdai": {"events": [[0.1, "AE_PlayAudio", "jump"]]}, "chi": {}}})"},
    {"content/animations/dino_0.json",
     R"({"import": ["Animations/moves"], "bones": [{"name": "root"}],
         "slots": [{"name": "body", "bone": "root", "attachments": {"body": {"sprite": "dinos/d0_body"}}}],
         "animations": {"wave0": {}}})"},
    {"content/animations/lone.json", R"({"bones": [{"name": "root"}], "animations": {"lone_only": {}}})"},
    {"content/animations/coin.json",
     R"({"default": "Rotate", "states": {"Rotate": {"curves": [{"property": "sprite", "keys": [[0, "ui/coin"]]}]},
                                          "Hit1": {"next": "Rotate"}, "Spare": {}}})"},
    {"content/templates/Prefabs/dino_0.json",
     R"({"entities": [{"id": 1, "name": "dino", "components": [
          {"type": "Dino", "_DragAudioName": "bee"},
          {"type": "SkeletonAnimation", "skeletonData": "Animations/dino_0", "animationName": "wave0"},
          {"type": "UISprite", "atlas": "ui", "spriteName": "key_0"},
          {"type": "AudioSource", "clip": "Area Paint/brush"},
          {"type": "AudioSource", "clip": "Audios/jump"},
          {"type": "Animator", "controller": "Animations/coin"}]}]})"},
    {"content/templates/Spare.json", R"({"entities": []})"},
    {"content/scenes/title.json",
     R"({"entities": [{"id": 1, "name": "Bus", "components": [{"type": "SpriteRenderer", "sprite": "buses/bus0_body"},
                                                           {"type": "BusButton", "_Next": "Prefabs/dino_0"}]}]})"},
    {"content/scenes/spare_scene.json", R"({"entities": []})"},
    {"game/menus/Title.cpp", R"cpp(
// App::MgrAudio().Play("commented_out", false, 1, 1);
/* App::MgrAudio().Play("also_commented"); */
void Title::Start() {
    int big = 1'000'000;
    char quote = '"';
    App::MgrAudio().Play("coin", false, 1, 1);
    App::MgrAudio()->MultPlay("engine_drive_" + std::to_string(big), 1, 1);
    App::MgrAudio().RandomPlay({"m_aha_1", "m_aha_2"}, false);
    skeleton->state().SetAnimation(0, "chi", false);
    skeleton->AddAnimation(0, "lone_only", true, 0);
    animator->Play("Hit1");
    Scene::Get().LoadScene(quote ? std::string("title") : "title");
    App::MgrPrefab().Create(parent, R"(dino_0)", Vec3{}, [](Entity& e) { Log::Error("no dino in " + e.name); });
    App::MgrPrefab().PreLoad("dino_" + std::to_string(big), nullptr);
    const int ui = LayerFromName("UI");
}
)cpp"},
    {"content/settings/ProjectSettings.json", R"({"layers": {"8": "Bus"}, "ignoreLayerCollisions": [["Bus", "Default"]]})"},
    {"content/templates/Prefabs/Road/pad.json", R"({"entities": [{"id": 1, "name": "pad", "layer": "Bus",
       "components": [{"type": "SpriteRenderer", "sprite": "buses/bus0_body"}]}]})"},
    {"content/scenes/level.json", R"({"entities": [
  {"template": "Prefabs/Road/pad", "name": "Pad@10", "at": {"x": 10}},
  {"id": 2, "name": "Corner", "layer": "UI", "components": []}]})"},
    {"game/driving/Level.cpp", R"cpp(
void Level::Warm() {
    App::MgrPrefab().PreLoad("Road/pad", [](auto doc) { if (!doc) Log::Error("Level: the template \"Road/pad\" is missing"); });
}
)cpp"},
};

// Holds one temporary repository and one manifest per test. SetUp and TearDown can be run again
// within a test, and the table of missing names relies on this to give each row a clean start.
class ContentCheck : public ::testing::Test {
protected:
    // A fresh repository each time: the table below sets up anew for every case.
    void SetUp() override {
        // emplace destroys a folder object still held before making the new one, so SetUp may
        // follow another SetUp without a TearDown between them.
        root_.emplace("contentcheck");
        for (const auto& [path, text] : kFixture) Write(path, text);
        std::vector<std::string> problems;
        // The call patterns and fields come from the repository's real manifest, so these tests
        // also exercise the patterns the build uses.
        manifest_ = LoadManifest(SR_SOURCE_DIR "/tools/contentcheck/manifest.json", problems);
        // The message is evaluated only when the expectation fails, and then the list has a first
        // element.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // Replaces the families the repository requires with all eight, so a missing name of any
        // family fails here whatever the real manifest demands.
        manifest_.resolve = {"clip", "sprite", "template", "scene", "animfile", "animation", "state", "layer"};
    }
    // Resetting an empty optional does nothing, so GoogleTest's own call after a test that has
    // already torn down is harmless.
    void TearDown() override { root_.reset(); }

    // The path is relative to the temporary repository, and missing parent folders are made first
    // because ofstream does not create them. Writing to a path from the fixture replaces that
    // file. The stream is a temporary that closes at the end of its statement, so the text is on
    // disk before a following Check reads it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((*root_ / path).parent_path());
        std::ofstream(*root_ / path) << text;
    }
    // Uses manifest_ as it is at the moment of the call, so a test can change the rules and check
    // the same files again. root_ must hold a folder.
    Report Check() { return CheckContent(root_->string(), manifest_); }

    // Optional so that the folder's lifetime follows SetUp and TearDown rather than the fixture
    // object's.
    std::optional<sr::TempDir> root_;
    Manifest manifest_;
};

using Unused = std::map<std::string, std::vector<std::string>>;

TEST_F(ContentCheck, EveryUseResolvesAndOnlyNamelessAssetsAreUnused) {
    Report r = Check();
    // Passing while assets lie unused is intended: unused names are recorded in the report but
    // fail only in families the manifest declares complete.
    EXPECT_TRUE(r.Passed()) << r.Text();
    EXPECT_TRUE(r.missing.empty()) << r.Text();
    EXPECT_EQ(r.Text(), "");  // the build prints nothing
    // Commented-out calls name nothing, the prefix built at run time covers both engines, the
    // imported "dengdai" is not used although its event's clip is; log texts inside calls
    // (in a lambda, in a nested call) are not names.
    Unused expected = {{"clip", {"spare_clip"}},
                       {"sprite", {"buses/spare"}},
                       {"template", {"Spare"}},
                       {"scene", {"level", "spare_scene"}},
                       {"animfile", {"Animations/lone"}},
                       {"animation", {"dengdai"}},
                       {"state", {"Spare"}},
                       {"layer", {"Ignore Raycast", "TransparentFX", "Water"}}};
    // An exact comparison, including the order of names within a family. The three layers listed
    // appear in no fixture file, so the checker supplies them itself. Bus, UI and Default are
    // absent because the fixture names them: Bus on the pad, UI in Title.cpp and on the Corner
    // entity, Default only in the ignored collision pair.
    EXPECT_EQ(r.unused, expected) << r.Text();
}

// Every row adds one file to the intact fixture and gives the family and name that must then be
// missing. Rows that mix good and bad names also show that the good one stays unreported: of
// m_aha_1 and m_aha_9 only the second may appear. A name completed at run time is judged by its
// literal beginning, so "horn_" is missing because no clip starts with it.
TEST_F(ContentCheck, NamesWithoutAssetsAreReportedByName) {
    struct Case {
        const char* file;
        const char* text;
        const char* family;
        const char* name;
    } cases[] = {
        {"game/a.cpp", "void F() { App::MgrAudio().Play(\"coin_typo\", false, 1, 1); }", "clip", "coin_typo"},
        {"game/a.cpp", "void F() { App::MgrAudio().RandomPlay({\"m_aha_1\", \"m_aha_9\"}, false); }", "clip", "m_aha_9"},
        {"game/a.cpp", "void F() { App::MgrAudio().Play(\"horn_\" + n); }", "clip", "horn_"},
        {"game/a.cpp", "void F() { s.SetAnimation(0, \"dengdia\", true); }", "animation", "dengdia"},
        // A dinosaur's own one-shot; the splash's PlayOnce takes a clip, not an animation.
        {"game/a.cpp", "void F() { PlayOnce(\"chii\", \"chi\"); Splashes::PlayOnce(e, \"coin\", 1); }", "animation", "chii"},
        {"game/a.cpp", "void F() { animator->Play(\"Rotat\"); }", "state", "Rotat"},
        {"game/a.cpp", "void F() { sprite.SetSprite(\"ui/coins\"); }", "sprite", "ui/coins"},
        {"game/a.cpp", "void F() { App::MgrLevel().Load(\"selectbus\", 0, t); }", "scene", "selectbus"},
        {"game/a.cpp", "void F() { Resources::LoadTemplate(\"Prefabs/dino_7\"); }", "template", "Prefabs/dino_7"},
        // Names given to the prefab manager are in "Prefabs/".
        {"game/a.cpp", "void F() { App::MgrPrefab().Create(p, \"Prefabs/dino_0\", v, nullptr); }", "template",
         "Prefabs/Prefabs/dino_0"},
        {"game/a.cpp", "void F() { App::MgrPrefab().Create(p, \"dino_7\", v, nullptr); }", "template", "Prefabs/dino_7"},
        {"game/a.cpp", "void F() { int l = LayerFromName(\"Bsu\"); }", "layer", "Bsu"},
        {"content/scenes/T.json", "{\"entities\": [\n {\"name\": \"a\"},\n {\"template\": \"Prefabs/Road/pda\"}]}",
         "template", "Prefabs/Road/pda"},
        {"content/templates/T.json", R"({"entities": [{"id": 1, "layer": "Buss", "components": []}]})", "layer", "Buss"},
        {"content/templates/T.json",
         R"({"entities": [{"id": 1, "components": [{"type": "AudioSource", "clip": "Audios/bzz"}]}]})", "clip", "bzz"},
        {"content/templates/T.json",
         R"({"entities": [{"id": 1, "components": [{"type": "SkeletonAnimation", "skeletonData": "Animations/dino_1"}]}]})",
         "animfile", "Animations/dino_1"},
        // Known to another skeleton, but not to the one this entity shows.
        {"content/templates/T.json",
         R"({"entities": [{"id": 1, "components": [{"type": "SkeletonAnimation", "skeletonData": "Animations/lone", "animationName": "chi"}]}]})",
         "animation", "chi"},
        {"content/templates/T.json",
         R"({"entities": [{"id": 1, "components": [{"type": "UISprite", "atlas": "ui", "spriteName": "key_1"}]}]})", "sprite",
         "ui/key_1"},
        {"content/templates/T.json",
         R"({"entities": [{"id": 1, "components": [{"type": "AudioSource", "clip": "Audios/Area Paint/brush"}]}]})", "clip",
         "Audios/Area Paint/brush"},
        {"content/animations/x.json", R"({"animations": {"go": {"events": [[0, "AE_PlayAudio", "boing"]]}}})", "clip", "boing"},
        {"content/animations/x.json", R"({"states": {"A": {"next": "B"}}})", "state", "B"},
    };
    for (const Case& c : cases) {
        // GoogleTest has already called SetUp once; calling it per row throws that folder away and
        // starts afresh. Without this, a T.json left by one row would add its missing name to the
        // next row that writes game/a.cpp, and the count of one would fail.
        SetUp();
        Write(c.file, c.text);
        Report r = Check();
        EXPECT_FALSE(r.Passed()) << c.text;
        // Stops the whole test when the count is wrong, because the lines below read element 0.
        // The row's TearDown is then skipped, and GoogleTest's own call cleans up.
        ASSERT_EQ(r.missing.size(), 1u) << c.text << "\n" << r.Text();
        EXPECT_EQ(r.missing[0].family, c.family) << c.text;
        // The name is compared as the checker resolves it, which is not always as written:
        // "Audios/bzz" is reported as bzz, and atlas ui with sprite key_1 as ui/key_1.
        // "Audios/Area Paint/brush" keeps its prefix, since clips in a folder of their own are
        // named without Audios/.
        EXPECT_EQ(r.missing[0].name, c.name) << c.text;
        // Searching with the quotes included demands the whole name, so a longer name that merely
        // contains it does not count.
        EXPECT_NE(r.Text().find(std::string("\"") + c.name + "\""), std::string::npos) << r.Text();
        EXPECT_NE(r.Text().find(c.file), std::string::npos) << r.Text();
        TearDown();
    }
}

TEST_F(ContentCheck, AMissingNameIsReportedAtItsFileAndLine) {
    // The bad template sits on the third line of the JSON, so a checker that reported only the
    // file, or the line where the entity list opens, would fail here.
    Write("content/scenes/T.json", "{\"entities\": [\n  {\"name\": \"a\"},\n  {\"template\": \"Prefabs/Road/pda\"}]}");
    Write("game/b.cpp", "void G() {\n\n    App::MgrAudio().Play(\"coin_typo\");\n}\n");
    Report r = Check();
    EXPECT_FALSE(r.Passed());
    const std::string text = r.Text();
    EXPECT_NE(text.find("content/scenes/T.json:3: missing template \"Prefabs/Road/pda\""), std::string::npos) << text;
    EXPECT_NE(text.find("game/b.cpp:3: missing clip \"coin_typo\""), std::string::npos) << text;
}

TEST_F(ContentCheck, FamiliesDecideWhatFails) {
    // A missing scene is listed but passes while scenes are not required to resolve.
    Write("game/b.cpp", "void G() { Scene::Get().LoadScene(\"builder\"); }");
    // Leaves the other seven families required, so only the scene changes from a failure to a
    // remark.
    manifest_.resolve.erase("scene");
    Report r = Check();
    EXPECT_TRUE(r.Passed()) << r.Text();
    // The name must still be listed: a family that is not required changes the verdict, not the
    // search.
    ASSERT_EQ(r.missing.size(), 1u);
    EXPECT_NE(r.Text().find("missing (not yet required) scene \"builder\""), std::string::npos) << r.Text();

    // Unused assets fail only in a family declared complete, and are named.
    manifest_.complete = {"clip"};
    // The files are the same as before and the missing scene is still tolerated, so the failure
    // can only come from declaring clips complete.
    r = Check();
    EXPECT_FALSE(r.Passed());
    // The number in brackets counts the unused names; the fixture leaves exactly one clip without
    // a use.
    EXPECT_NE(r.Text().find("unused clip (1, a complete family): \"spare_clip\""), std::string::npos) << r.Text();
}

TEST_F(ContentCheck, DamagedInputIsAProblemNamingTheFile) {
    Write("content/scenes/broken.json", "{\"entities\": [");
    // A file that does not parse must end up in the report rather than throw out of the check, and
    // must fail it even though no name is known to be missing.
    Report r = Check();
    EXPECT_FALSE(r.Passed());
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("content/scenes/broken.json"), std::string::npos) << r.problems[0];

    // Holds one good pattern and two faults. The JSON string "Play\\(" becomes the regex Play\(
    // with a literal bracket, while "((" never closes its groups. The family "sound" is not one
    // the checker knows.
    Write("manifest.json", R"({"sources": [], "calls": [{"family": "clip", "call": "Play\\("}, {"family": "clip", "call": "(("}],
                              "fields": {"sound": ["x"]}, "resolve": [], "complete": []})");
    std::vector<std::string> problems;
    Manifest m = LoadManifest((*root_ / "manifest.json").string(), problems);
    // Both faults come back from a single load, so reading goes on after the first one. The checks
    // below also fix their order: calls before fields.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("not a valid regex"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("unknown family \"sound\""), std::string::npos) << problems[1];
    // The entry with the bad pattern is dropped and the valid one beside it is kept.
    EXPECT_EQ(m.calls.size(), 1u);
}

// The same check the build runs, on the repository itself.
TEST(ContentCheckRepository, PassesWithItsManifest) {
    std::vector<std::string> problems;
    Manifest m = LoadManifest(SR_SOURCE_DIR "/tools/contentcheck/manifest.json", problems);
    // Stops here because a manifest that loaded only in part would make the result below
    // meaningless.
    ASSERT_TRUE(problems.empty()) << problems.front();
    // The manifest is used as loaded, without the fixture's wider list of required families, so
    // the verdict follows the repository's own rules.
    Report r = CheckContent(SR_SOURCE_DIR, m);
    EXPECT_TRUE(r.Passed()) << r.Text();
    // A check that found no names at all would also pass, for instance if the source patterns
    // matched no files; requiring at least one use rules that out.
    EXPECT_GT(r.uses, 0u);
}

}  // namespace
