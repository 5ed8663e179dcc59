// `cmake --install` gives a tree that runs on its own: moved elsewhere, started from another
// folder, with no hint where the build was, it finds its assets beside itself. The desktop
// entry and the metainfo pass their standard validators.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Run.h"
#include "TempDir.h"

namespace sr::desktop {
namespace {

namespace fs = std::filesystem;

const char* kAppId = "com.corvimal.sunnyroad";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Install, GivesAValidRunnableTreeThatCanBeMoved) {
    const TempDir dir("install");
    const fs::path prefix = dir / "prefix";
    RunResult install = RunCommand(Quote(SR_CMAKE) + " --install " + Quote(SR_BUILD_DIR) + " --prefix " + Quote(prefix.string()));
    ASSERT_EQ(install.status, 0) << install.out;

    const fs::path share = prefix / "share";
    for (const fs::path& p : {prefix / "bin" / "sunnyroad", share / "sunnyroad" / "resources", share / "sunnyroad" / "fonts",
                              share / "sunnyroad" / "icons" / "sunnyroad.png",
                              share / "applications" / (std::string(kAppId) + ".desktop"),
                              share / "metainfo" / (std::string(kAppId) + ".metainfo.xml"),
                              share / "icons" / "hicolor" / "scalable" / "apps" / (std::string(kAppId) + ".svg")})
        EXPECT_TRUE(fs::exists(p)) << p;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        std::string s = std::to_string(size);
        EXPECT_TRUE(fs::exists(share / "icons" / "hicolor" / (s + "x" + s) / "apps" / (std::string(kAppId) + ".png"))) << size;
    }
    // The metainfo's screenshots are taken by the installed game itself.
    for (const char* shot : {"title.png", "selectbus.png"})
        EXPECT_GT(fs::file_size(share / "sunnyroad" / "screenshots" / shot), 20000u) << shot;

    const std::string desktop = (share / "applications" / (std::string(kAppId) + ".desktop")).string();
    RunResult dfv = RunCommand("desktop-file-validate " + Quote(desktop));
    EXPECT_EQ(dfv.status, 0) << dfv.out;
    EXPECT_EQ(dfv.out, "") << "no warnings either";
    EXPECT_NE(ReadAll(desktop).find("Categories=Game;KidsGame;"), std::string::npos);
    RunResult as = RunCommand("appstreamcli validate --no-net " + Quote((share / "metainfo" / (std::string(kAppId) + ".metainfo.xml")).string()));
    EXPECT_EQ(as.status, 0) << as.out;

    // Moved, started from the root folder, without SR_ASSETS: the tree finds itself.
    const fs::path moved = dir / "moved elsewhere";
    fs::rename(prefix, moved);
    const fs::path trace = dir / "trace.jsonl";
    RunResult play = RunCommand("cd / && env -u SR_ASSETS " + Quote((moved / "bin" / "sunnyroad").string()) +
                         " --headless --step 0.0166667 --seed 2 --quit-after 9 --prefs " + Quote((dir / "prefs").string()) +
                         " --trace " + Quote(trace.string()));
    EXPECT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("Assets from " + (moved / "share" / "sunnyroad").string()), std::string::npos) << play.out;
    EXPECT_NE(ReadAll(trace).find(R"("event":"scene","name":"title")"), std::string::npos) << "reaches the title";
}

}  // namespace
}  // namespace sr::desktop
