// Every load mode end to end, in a resource build and in a bundle build: which scenes load, in
// what order, and what the player sees (white, then the new scene).
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"

namespace sr::flow {
namespace {

// One load mode in one kind of build, with what must be loaded and seen.
struct ModeCase {
    LoadType mode;
    bool bundleBuild;
    std::vector<std::string> scenes;  // scene loads after "alpha", in order
    std::vector<std::string> looks;   // what is seen, in order: a streamed "beta" is green
};

// Serves as the test-name suffix and as the name given to SceneFlow. Build and mode number
// together are unique for each case, for example "Bundle_" followed by the mode's number.
std::string Name(const ModeCase& c) {
    return std::string(c.bundleBuild ? "Bundle_" : "Resource_") + std::to_string(int(c.mode));
}

void PrintTo(const ModeCase& c, std::ostream* os) { *os << Name(c); }

class LoadModes : public ::testing::TestWithParam<ModeCase> {};

// Checks the trace of scene loads and the sampled looks separately, because a mode can load the
// right scenes and still show them without the fade.
TEST_P(LoadModes, ScenesAndFadesComeInOrder) {
    const ModeCase& c = GetParam();
    SceneFlow flow(c.bundleBuild, Name(c));
    // Drops the trace lines of the flow's own set-up, so that "alpha" is not counted among the
    // loads.
    Trace::ClearLines();
    // Begins with the look before the load, which is why each expected list starts with "red".
    std::vector<std::string> looks{Look()};
    ASSERT_TRUE(flow.level().Load("beta", 0.2f, c.mode));
    // The time has to outlast the longest mode, through "Loading" with both fades, and the unlock
    // delay after it.
    Watch(*flow.h, 3.5, looks);
    EXPECT_EQ(SceneTrace(*flow.h), c.scenes);
    EXPECT_EQ(looks, c.looks);
    EXPECT_FALSE(flow.level().m_Loading) << "unlocked 0.3 s after the last load";
    EXPECT_EQ(flow.h->CountLog(LogLevel::Error), 0);
}

const std::vector<std::string> kPlain{"beta"}, kViaLoading{"Loading", "beta"};

// Eight modes, each in both builds. In a resource build the streaming modes still end in the
// built-in "blue" scene; in a bundle build just the streaming modes show "green", while Default,
// FadeAsync and LoadingFadeAsync stay "blue". The two FadeIn cases end in "white" because nobody
// calls FadeIn, so the new scene is never uncovered.
INSTANTIATE_TEST_SUITE_P(
    All, LoadModes,
    ::testing::Values(
        ModeCase{LoadType::Default, false, kPlain, {"red", "blue"}},
        ModeCase{LoadType::FadeAsync, false, kPlain, {"red", "white", "blue"}},
        ModeCase{LoadType::StreamAsync, false, kPlain, {"red", "blue"}},
        ModeCase{LoadType::StreamFadeAsync, false, kPlain, {"red", "white", "blue"}},
        ModeCase{LoadType::LoadingFadeAsync, false, kViaLoading, {"red", "white", "sky", "white", "blue"}},
        ModeCase{LoadType::LoadingStreamFadeAsync, false, kViaLoading, {"red", "white", "sky", "white", "blue"}},
        ModeCase{LoadType::LoadingCacheStreamFadeAsync, false, kViaLoading, {"red", "white", "sky", "white", "blue"}},
        ModeCase{LoadType::LoadingCacheStreamFadeInAsync, false, kViaLoading, {"red", "white", "sky", "white"}},
        ModeCase{LoadType::Default, true, kPlain, {"red", "blue"}},
        ModeCase{LoadType::FadeAsync, true, kPlain, {"red", "white", "blue"}},
        ModeCase{LoadType::StreamAsync, true, kPlain, {"red", "green"}},
        ModeCase{LoadType::StreamFadeAsync, true, kPlain, {"red", "white", "green"}},
        ModeCase{LoadType::LoadingFadeAsync, true, kViaLoading, {"red", "white", "sky", "white", "blue"}},
        ModeCase{LoadType::LoadingStreamFadeAsync, true, kViaLoading, {"red", "white", "sky", "white", "green"}},
        ModeCase{LoadType::LoadingCacheStreamFadeAsync, true, kViaLoading,
                 {"red", "white", "sky", "white", "green"}},
        ModeCase{LoadType::LoadingCacheStreamFadeInAsync, true, kViaLoading, {"red", "white", "sky", "white"}}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return Name(i.param); });

// In this mode the loaded scene has to lift the overlay itself, so the test plays that part by
// calling FadeIn.
TEST(LoadModesFadeIn, TheSceneLoadedWithoutFadeInStaysWhiteUntilItCallsFadeIn) {
    SceneFlow flow(false, "fadein");
    ASSERT_TRUE(flow.level().Load("beta", 0, LoadType::LoadingCacheStreamFadeInAsync));
    RunFor(*flow.h, 3);
    // The scene is already active under the overlay, so the white below is the fade and not an
    // unfinished load.
    EXPECT_EQ(Scene::Get().activeSceneName(), "beta");
    EXPECT_EQ(Look(), "white");
    FadeScene::FadeIn();
    // Starts empty, so the "white" in the result is what Watch saw first after FadeIn.
    std::vector<std::string> looks;
    Watch(*flow.h, 0.5, looks);
    EXPECT_EQ(looks, (std::vector<std::string>{"white", "blue"}));
}

// A pre-filled cache copy of "beta" (purple) tells the cached stream from the plain one.
TEST(LoadModesCache, OnlyTheCachedStreamReadsTheDownloadCache) {
    // Both modes meet the same pre-filled cache, and each gets a fresh flow, so the mode alone
    // decides which copy is loaded.
    for (LoadType mode : {LoadType::LoadingStreamFadeAsync, LoadType::LoadingCacheStreamFadeAsync}) {
        SceneFlow flow(true, "cache" + std::to_string(int(mode)));
        // Written beside the streaming folder and not in it, so the purple copy can reach the game
        // only through the cache entry.
        const fs::path cached = flow.root() / "cached.bundle";
        WriteSceneBundle(cached, "beta", ColourScene("beta-cached", "1,0,1"));
        std::ifstream in(cached, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        // The cache is looked up by address, so this must be exactly what the loader builds: the
        // streaming folder's address, then the scene name with ".bundle".
        const std::string url = flow.level().m_URL + "beta.bundle";
        ASSERT_TRUE(WebCache::Write(WebCache::PathFor(url), url, 0, bytes, error)) << error;
        ASSERT_TRUE(flow.level().Load("beta", 0, mode));
        RunFor(*flow.h, 3);
        EXPECT_EQ(Scene::Get().activeSceneName(), "beta");
        // Both copies hold a scene called "beta", so the active scene name cannot tell them apart;
        // the entity name inside can.
        EXPECT_NE(Scene::Get().Find(mode == LoadType::LoadingCacheStreamFadeAsync ? "beta-cached" : "beta-streamed"), nullptr);
        EXPECT_FALSE(WebCache::IsCached(url, 0)) << "the cache is cleared after each scene load";
    }
}

}  // namespace
}  // namespace sr::flow
