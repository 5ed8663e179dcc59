// `cmake --install` gives a tree that runs on its own: moved elsewhere, started from another
// folder, with no hint where the build was, it finds its assets beside itself. The desktop
// entry and the metainfo pass their standard validators.
#include <gtest/gtest.h>

#include <filesystem>

#include "Run.h"
#include "TempDir.h"

namespace sr::desktop {
namespace {

namespace fs = std::filesystem;

const char* kAppId = "com.corvimal.sunnyroad";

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
                              share / "icons" / "hicolor" / "scalable" / "apps" / (std::string(kAppId) + ".svg"),
                              share / "doc" / "sunnyroad" / "copyright", share / "doc" / "sunnyroad" / "changelog.gz",
                              share / "man" / "man6" / "sunnyroad.6.gz"})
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
    // Docks match the running window (its class is the application id) to this entry.
    EXPECT_NE(ReadAll(desktop).find(std::string("\nStartupWMClass=") + kAppId + "\n"), std::string::npos);
    // The notices cover what ships beside the game (the font) as well as the game itself.
    const std::string notices = ReadAll(share / "doc" / "sunnyroad" / "copyright");
    for (const char* notice : {"Copyright: 2026-2027 Corvimal", "wqy-microhei.ttc", "Omar Cornut", "Sam Lantinga", "Erin Catto"})
        EXPECT_NE(notices.find(notice), std::string::npos) << notice;
    RunResult man = RunCommand("man --warnings -l " + Quote((share / "man" / "man6" / "sunnyroad.6.gz").string()) + " >/dev/null");
    EXPECT_EQ(man.status, 0) << man.out;
    EXPECT_EQ(man.out, "") << "the manual page renders without a warning";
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

// cpack makes a .deb (under /usr, the game in /usr/games, with the libraries it needs as
// dependencies) that lintian passes, and a .tar.gz (one folder); each tree, unpacked anywhere,
// runs and finds its own assets.
TEST(Package, ADebAndATarballWhoseTreesRunWhereTheyAreUnpacked) {
    const TempDir dir("package");
    const std::string cpack = (fs::path(SR_CMAKE).parent_path() / "cpack").string();
    RunResult made = RunCommand("cd " + Quote(SR_BUILD_DIR) + " && " + Quote(cpack) + " -B " + Quote((dir / "out").string()));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string base = std::string("sunnyroad-") + SR_VERSION + "-";
    fs::path deb, tarball;
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string("sunnyroad_") + SR_VERSION + "_", 0) == 0 && entry.path().extension() == ".deb") deb = entry.path();
        if (name.rfind(base, 0) == 0 && name.size() > 7 && name.substr(name.size() - 7) == ".tar.gz") tarball = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << made.out;
    ASSERT_FALSE(tarball.empty()) << made.out;

    RunResult depends = RunCommand("dpkg-deb -f " + Quote(deb.string()) + " Depends");
    EXPECT_EQ(depends.status, 0) << depends.out;
    for (const char* library : {"libsdl2-2.0-0", "libbox2d", "libopenal1", "libcurl4", "libzip4"})
        EXPECT_NE(depends.out.find(library), std::string::npos) << library << " in " << depends.out;

    // Started from the root folder with no hint where the build is, as a user would.
    // Every tag, the informational and pedantic ones included; lintian's own note about running
    // as root (as CI may) is no finding. Checked on optimised builds only: a debug or sanitizer
    // build's binary keeps code they drop (a library's error text lintian reads as misspelt).
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    RunResult lint = RunCommand("lintian -I -E --pedantic " + Quote(deb.string()) + " 2>&1 | grep -v '^running with root privileges'");
    EXPECT_EQ(lint.out, "") << "lintian";
#endif

    auto runs = [&](const fs::path& tree, const char* binaries) {
        RunResult r = RunCommand("cd / && env -u SR_ASSETS " + Quote((tree / binaries / "sunnyroad").string()) +
                                 " --headless --step 0.0166667 --quit-after 0.5 --prefs " + Quote((dir / "prefs").string()));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("Assets from " + (tree / "share" / "sunnyroad").string()), std::string::npos) << r.out;
        EXPECT_TRUE(fs::exists(tree / "share" / "applications" / (std::string(kAppId) + ".desktop"))) << tree;
        EXPECT_TRUE(fs::exists(tree / "share" / "sunnyroad" / "screenshots" / "title.png")) << tree;
    };
    RunResult unpackDeb = RunCommand("dpkg-deb -x " + Quote(deb.string()) + " " + Quote((dir / "deb").string()));
    ASSERT_EQ(unpackDeb.status, 0) << unpackDeb.out;
    runs(dir / "deb" / "usr", "games");
    fs::create_directories(dir / "tar");
    RunResult unpackTar = RunCommand("tar -xzf " + Quote(tarball.string()) + " -C " + Quote((dir / "tar").string()));
    ASSERT_EQ(unpackTar.status, 0) << unpackTar.out;
    const std::string folder = tarball.filename().string().substr(0, tarball.filename().string().size() - 7);
    runs(dir / "tar" / folder, "bin");
}

}  // namespace
}  // namespace sr::desktop
