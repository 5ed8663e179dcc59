// Where the game finds its assets: the first candidate that really holds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/automation/AssetSearch.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

class AssetSearch : public ::testing::Test {
protected:
    // Creates the named folder with empty subfolders and returns its path. Nothing is put inside
    // them, so the search can only go by which folders exist.
    std::string Make(const std::string& name, std::initializer_list<const char*> folders) {
        fs::path p = m_dir / name;
        fs::create_directories(p);
        for (const char* f : folders) fs::create_directories(p / f);
        return p.string();
    }
    TempDir m_dir{"asset-search"};
};

TEST_F(AssetSearch, AFolderHoldsAssetsWithScenesOrStreaming) {
    EXPECT_TRUE(IsAssetRoot(Make("resource-build", {"resources", "scenes"})));
    EXPECT_TRUE(IsAssetRoot(Make("bundle-build", {"resources", "streaming"})));
    EXPECT_TRUE(IsAssetRoot(Make("scenes-only", {"scenes"})));
    // "resources" exists in both builds' layouts above but does not count by itself.
    EXPECT_FALSE(IsAssetRoot(Make("only-resources", {"resources"})));
    EXPECT_FALSE(IsAssetRoot(Make("unrelated", {"music", "photos"})));
    EXPECT_FALSE(IsAssetRoot((m_dir / "missing").string()));
    EXPECT_FALSE(IsAssetRoot(""));
    // A path that exists but is a plain file must be refused as well.
    std::ofstream(m_dir / "file") << "x";
    EXPECT_FALSE(IsAssetRoot((m_dir / "file").string()));
}

TEST_F(AssetSearch, TheFirstUsableCandidateWinsAndTheOthersAreListed) {
    std::string bad = Make("bad", {"resources"});
    std::string good = Make("good", {"resources", "scenes"});
    std::string later = Make("later", {"resources", "scenes"});
    std::string tried;
    // The empty candidate is skipped without being listed, and "later" is not reached once "good"
    // has matched.
    EXPECT_EQ(FirstAssetRoot({bad, "", good, later}, tried), good);
    EXPECT_EQ(tried, bad);
    EXPECT_EQ(FirstAssetRoot({bad, (m_dir / "gone").string()}, tried), "");
    // The list is started afresh on each call: "bad" appears once, although the call before had
    // put it there too.
    EXPECT_EQ(tried, bad + ", " + (m_dir / "gone").string());
}

TEST_F(AssetSearch, AnAssetsOptionIsTheOnlyCandidate) {
    EngineOptions o;
    o.identity.dataFolder = "sunnyroad";
    o.assetsDir = "/somewhere";
    // The folder need not exist. This step only gathers candidates, and whether they hold assets
    // is for FirstAssetRoot to find out.
    EXPECT_EQ(AssetCandidates(o), std::vector<std::string>{"/somewhere"});
}

TEST_F(AssetSearch, OtherwiseEnvironmentThenInstalledThenBuildTree) {
    EngineOptions o;
    o.identity.dataFolder = "sunnyroad";
    const char* was = std::getenv("SR_ASSETS");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::string previous = was ? was : "";
    ::setenv("SR_ASSETS", "/from/env", 1);
    std::vector<std::string> c = AssetCandidates(o);
    // Must hold before the entries are read by index below.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], "/from/env");
    // This test program lives in the build tree; installed, share/ sits beside bin/.
    fs::path exe = fs::canonical("/proc/self/exe");
    // Two levels up from the program, then share/ and the data folder: a program at /b/tests/prog
    // gives /b/share/sunnyroad.
    EXPECT_EQ(c[1], (exe.parent_path().parent_path() / "share" / "sunnyroad").lexically_normal().string());
    EXPECT_EQ(c[2], SR_DEFAULT_ASSETS);
    ::unsetenv("SR_ASSETS");
    // An unset variable adds no entry, so only the installed folder and the build tree remain.
    EXPECT_EQ(AssetCandidates(o).size(), 2u);
    // If the variable was not set before the test, it is simply left unset.
    if (was) ::setenv("SR_ASSETS", previous.c_str(), 1);
}

}  // namespace
}  // namespace sr
