// The game binary refuses what it cannot run at once, in one line, with a non-zero status;
// --version and --help answer and exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Run.h"
#include "TempDir.h"

namespace sr::desktop {
namespace {

namespace fs = std::filesystem;

// Only the program's path is quoted. The arguments go to the command as they are, so that several
// options fit in one string, and callers must quote paths themselves.
std::string Game(const std::string& args) { return Quote(SR_GAME_BINARY) + " " + args; }

TEST(CommandLine, VersionAndHelpAnswerAndExit) {
    RunResult v = RunCommand(Game("--version"));
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("Sunny Road ") + SR_VERSION + "\n");
    RunResult h = RunCommand(Game("--help"));
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("Usage: sunnyroad"), std::string::npos);
    EXPECT_NE(h.out.find("--version"), std::string::npos);
}

TEST(CommandLine, UnknownOptionsAreRefusedWithTheUsage) {
    // An unknown option is refused alone, with a word after it, and behind an option that is
    // known.
    for (const char* args : {"--bogus", "--bogus 12", "--headless --frobnicate"}) {
        RunResult r = RunCommand(Game(args));
        EXPECT_EQ(r.status, 2) << args;
        // The complaint must come first in the output, with the usage after it.
        EXPECT_EQ(r.out.rfind("sunnyroad: unknown option --", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("Usage: sunnyroad"), std::string::npos) << args;
    }
}

// args may contain the marker @EMPTY@, which stands for a temporary folder whose path is known
// only while the test runs.
struct Refusal {
    std::string args;
    std::string says;  // part of the one line printed
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.args; }

class RefusedBeforeStart : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedBeforeStart, OneClearLineAndNonZeroStatus) {
    const TempDir empty("no-assets");
    std::string args = GetParam().args;
    // Replaces the seven characters of the marker, searching from the start again until none is
    // left. This ends because the folder's path does not contain the marker.
    for (size_t at; (at = args.find("@EMPTY@")) != std::string::npos;) args.replace(at, 7, empty.string());
    // The case's arguments go last, which the bare "--seed" case needs: an option following it
    // could be taken for its value. The quit limit ends a run that was wrongly accepted, and that
    // run then fails on its status.
    RunResult r = RunCommand(Game("--headless --quit-after 5 --prefs " + Quote((empty / "prefs").string()) + " " + args));
    EXPECT_EQ(r.status, 2) << r.out;
    ASSERT_FALSE(r.out.empty());
    // The first line break must also be the last character, so output with two lines, or with no
    // line break at the end, fails.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    EXPECT_EQ(r.out.rfind("sunnyroad: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
}

// Each text is a part of the message that names the cause. Where the message goes on with a path
// that varies, as in "looked in /", it stops at the part that stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBeforeStart,
    ::testing::Values(Refusal{"--assets @EMPTY@", "no game assets found (looked in /"},
                      Refusal{"--scene nowhere", "--scene nowhere: no such scene"},
                      Refusal{"--scene ../../etc/passwd", "no such scene"},
                      Refusal{"--size 1024", "--size expects WxH"},
                      Refusal{"--size 1024x768junk", "--size expects WxH"},
                      Refusal{"--size x768", "--size expects WxH"},
                      Refusal{"--set App", "--set expects Type.field=value"},
                      Refusal{"--set Nobody._Field=1", "there is no component type Nobody"},
                      Refusal{"--set App._NoSuchField=1", "App has no designer field _NoSuchField"},
                      Refusal{"--set App._AssetType=Banana", "Banana"},
                      Refusal{"--watch Nobody.x", "--watch Nobody.x: there is no component type Nobody"},
                      Refusal{"--watch App._NoSuchField", "App has no field _NoSuchField"},
                      Refusal{"--input @EMPTY@/missing.jsonl", "--input"},
                      Refusal{"--input @EMPTY@", "is a folder, not an input script"},
                      Refusal{"--seed", "--seed needs a value"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CommandLine, TheAssetsFolderNamedWinsAndIsSaidInTheLog) {
    const TempDir dir("cli-run");
    // A complete short run of about four steps, 0.2 s at 0.05 s each, with its own preferences
    // folder so that the user's are left alone.
    RunResult r = RunCommand(Game("--headless --step 0.05 --quit-after 0.2 --assets " + Quote(SR_DEFAULT_ASSETS) +
                           " --prefs " + Quote((dir / "prefs").string())));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("Assets from ") + SR_DEFAULT_ASSETS), std::string::npos) << r.out;
}

}  // namespace
}  // namespace sr::desktop
