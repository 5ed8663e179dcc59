// A scene change whose scene cannot be had lands where a child can go on: back to the scene it
// left, or the title when that one moves on by itself or cannot be had either; only when
// nothing is left does the game end, with a failing exit status.
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "game_flow/SceneFlowFixture.h"

namespace sr::flow {
namespace {

// How "beta" is broken, in the built-in scenes or in its bundle.
enum class Damage { Missing, Truncated, NotAScene };

// Damages both forms of "beta" at once, so a test need not know which one its build reads. Call it
// after the world is set up and before the change to "beta" is asked for.
void Break(const fs::path& root, Damage d) {
    const std::string whole = ColourScene("beta", "0,0,1");
    // Both good files go first, so Missing needs nothing more. Removing a file that is not there
    // is no error.
    fs::remove(root / "scenes/beta.json");
    fs::remove(root / "streaming/beta.bundle");
    switch (d) {
        case Damage::Missing: break;
        case Damage::Truncated:
            // Half of the scene's text, so the JSON breaks off before its end.
            WriteFile(root / "scenes/beta.json", whole.substr(0, whole.size() / 2));
            // Begins with the signature of a ZIP entry, so looking at the first four bytes is not
            // enough to reject it.
            WriteFile(root / "streaming/beta.bundle", "PK\x03\x04 not really an archive");
            break;
        case Damage::NotAScene:
            // Valid JSON in both forms, an object with an empty "entity" list and a bare array, so
            // parsing succeeds and the failure must come from the check for a scene.
            WriteFile(root / "scenes/beta.json", R"({"entity":[]})");
            WriteSceneBundle(root / "streaming/beta.bundle", "beta", "[1,2,3]");
            break;
    }
}

// One way of changing scene, in one build, with one kind of damage. The text in says tells the
// causes apart, so a recovery for the wrong reason fails the test.
struct RecoveryCase {
    LoadType mode;
    bool bundleBuild;
    Damage damage;
    const char* says;  // in the log
};

std::string Name(const RecoveryCase& c) {
    const char* damage[] = {"Missing", "Truncated", "NotAScene"};
    // The load type goes in as its number, which keeps cases with the same build and damage apart:
    // googletest needs unique names. The result also serves as the tag of the test's world.
    return std::string(c.bundleBuild ? "Bundle_" : "Resource_") + std::to_string(int(c.mode)) + "_" + damage[int(c.damage)];
}
void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << Name(c); }

class Recovery : public ::testing::TestWithParam<RecoveryCase> {};

// The world starts in "alpha", which is red. The change to "beta" is accepted first and fails
// later, while the engine runs, so what is checked is the state after the way back is finished.
TEST_P(Recovery, ComesBackToTheSceneItLeftShowingItUnlocked) {
    const RecoveryCase& c = GetParam();
    SceneFlow flow(c.bundleBuild, Name(c));
    Break(flow.root(), c.damage);
    // Forgets the scenes traced during set-up, so that the last one found below was entered by
    // this change.
    Trace::ClearLines();
    ASSERT_TRUE(flow.level().Load("beta", 0.2f, c.mode));
    RunFor(*flow.h, 6);
    EXPECT_EQ(SceneTrace(*flow.h).back(), "alpha");
    EXPECT_EQ(Look(), "red") << "not left under the white overlay";
    // A flag left set would show that the failed change never ended, even with the right scene on
    // screen.
    EXPECT_FALSE(flow.level().m_Loading) << "the next change is taken";
    EXPECT_TRUE(flow.h->LogContains(c.says));
    EXPECT_TRUE(flow.h->LogContains("Scene 'beta' could not be loaded; going back to 'alpha'"));
    EXPECT_FALSE(Engine::Get().quitting());
    EXPECT_TRUE(flow.level().Load("alpha", 0, LoadType::Default)) << "and the game goes on";
}

// Covers plain, fading, streaming and "Loading" changes, since the failure can surface at a
// different point in each.
INSTANTIATE_TEST_SUITE_P(
    All, Recovery,
    ::testing::Values(
        RecoveryCase{LoadType::Default, false, Damage::Missing, "no such scene in the build"},
        RecoveryCase{LoadType::FadeAsync, false, Damage::Truncated, "its file is damaged"},
        RecoveryCase{LoadType::StreamAsync, false, Damage::NotAScene, "is not a scene"},
        RecoveryCase{LoadType::LoadingFadeAsync, false, Damage::Truncated, "its file is damaged"},
        RecoveryCase{LoadType::LoadingCacheStreamFadeAsync, false, Damage::Missing, "no such scene in the build"},
        RecoveryCase{LoadType::LoadingCacheStreamFadeInAsync, false, Damage::NotAScene, "is not a scene"},
        RecoveryCase{LoadType::StreamAsync, true, Damage::Truncated, "cannot be opened"},
        RecoveryCase{LoadType::StreamFadeAsync, true, Damage::NotAScene, "is not a scene"},
        RecoveryCase{LoadType::LoadingStreamFadeAsync, true, Damage::Missing, "beta.bundle"},
        RecoveryCase{LoadType::LoadingCacheStreamFadeAsync, true, Damage::Truncated, "cannot be opened"},
        RecoveryCase{LoadType::LoadingCacheStreamFadeInAsync, true, Damage::NotAScene, "is not a scene"}),
    [](const ::testing::TestParamInfo<RecoveryCase>& i) { return Name(i.param); });

// A world with a title (yellow) beside alpha and beta; the change starts from `from`.
struct TitleWorld {
    // The flow member is built first, in the initializer list, because the body needs its folder
    // and its running engine.
    explicit TitleWorld(const std::string& tag, const std::string& from) : flow(false, tag) {
        WriteFile(flow.root() / "scenes/title.json", ColourScene("title", "1,1,0"));
        // "alpha" is already the running scene. Another start is written as a red scene and
        // entered here, with 0.4 s for it to load before the trace is cleared.
        if (from != "alpha") {
            WriteFile(flow.root() / "scenes" / (from + ".json"), ColourScene(from, "1,0,0"));
            Scene::Get().LoadScene(from);
            flow.h->Seconds(0.4);
        }
        Trace::ClearLines();
    }
    SceneFlow flow;
};

TEST(RecoveryGoesToTheTitle, FromASceneThatMovesOnByItself) {
    for (const char* from : {"splash", "logo"}) {
        TitleWorld world(std::string("self-") + from, from);
        Break(world.flow.root(), Damage::Missing);
        ASSERT_TRUE(world.flow.level().Load("beta", 0, LoadType::StreamAsync));
        RunFor(*world.flow.h, 4);
        // The full list is compared: the scene that was left must not be entered again, not even
        // briefly before the title.
        EXPECT_EQ(SceneTrace(*world.flow.h), (std::vector<std::string>{"Loading", "title"})) << from;
        EXPECT_TRUE(world.flow.h->LogContains("Scene 'beta' could not be loaded; going on to 'title'")) << from;
    }
}

TEST(RecoveryGoesToTheTitle, WhenTheSceneItLeftCannotBeHadEither) {
    TitleWorld world("both", "alpha");
    Break(world.flow.root(), Damage::Truncated);
    ASSERT_TRUE(world.flow.level().Load("beta", 0, LoadType::FadeAsync));
    // Removed only after the change was accepted, while "alpha" is still the scene being left.
    // "beta" fails first, then the return to "alpha", and the title is the third choice.
    fs::remove(world.flow.root() / "scenes/alpha.json");
    RunFor(*world.flow.h, 6);
    EXPECT_EQ(SceneTrace(*world.flow.h).back(), "title");
    EXPECT_TRUE(world.flow.h->LogContains("Scene 'alpha' could not be loaded; going on to 'title'"));
    // Two failures in a row must still end with the change finished, ready for the next one.
    EXPECT_FALSE(world.flow.level().m_Loading);
}

TEST(RecoveryGivesUp, WhenNeitherTheSceneNorTheTitleCanBeHadTheGameEndsFailing) {
    SceneFlow flow(false, "nowhere");  // no title in this world
    Break(flow.root(), Damage::Missing);
    // With "beta" and "alpha" gone and no title, each place to land fails in turn.
    fs::remove(flow.root() / "scenes/alpha.json");
    ASSERT_TRUE(flow.level().Load("beta", 0, LoadType::FadeAsync));
    RunFor(*flow.h, 8);
    EXPECT_TRUE(flow.h->LogContains("the game cannot go on"));
    // Only the engine's request to quit and its exit code are read here; the test process itself
    // goes on.
    EXPECT_TRUE(Engine::Get().quitting());
    EXPECT_EQ(Engine::Get().exitCode(), 1);
}

// "beta" is intact here, unlike in the tests above. The load type would pass through "Loading",
// and without that scene it must still arrive at "beta", which is blue.
TEST(RecoveryWithoutLoading, AMissingLoadingSceneOnlySkipsThePicture) {
    SceneFlow flow(false, "noloading");
    fs::remove(flow.root() / "scenes/Loading.json");
    ASSERT_TRUE(flow.level().Load("beta", 0, LoadType::LoadingCacheStreamFadeAsync));
    RunFor(*flow.h, 3);
    EXPECT_EQ(SceneTrace(*flow.h).back(), "beta");
    EXPECT_EQ(Look(), "blue");
    EXPECT_TRUE(flow.h->LogContains("Going to 'beta' without the \"Loading\" scene"));
}

}  // namespace
}  // namespace sr::flow
