// The game binary with one asset damaged or missing, in the resource and the bundle build:
// a broken "logo" or "selectbus" lands on the title, where Play works and the back key still
// quits; a broken "App" template or first scene ends the game at its first frame with a clear
// line and a failing status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltAssets.h"
#include "GameBinaryRun.h"
#include "TempDir.h"
#include "engine/render/Texture.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, Truncated, Garbled };

// The built assets by links, but for one file (a path inside them), damaged as given.
void LinkBroken(const fs::path& assets, const fs::path& file, Damage d) {
    // The file is left out of the linking, so the write at the end creates a new file in the
    // test's own folder and does not go through a link into the built assets.
    test::LinkBuiltAssets(assets, {file});
    std::ifstream in(test::BuiltAssets() / file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Leaving the file out of the links already makes it missing.
    if (d == Damage::Missing) return;
    // Keeps the first third, so a file of 900 bytes ends after byte 300 with its beginning intact.
    if (d == Damage::Truncated) bytes.resize(bytes.size() / 3);
    // The size stays the same, but bytes 0, 7, 14 and so on change. XOR with a non-zero value
    // alters the byte whatever it was, so the very first byte is damaged too.
    if (d == Damage::Garbled)
        for (size_t i = 0; i < bytes.size(); i += 7) bytes[i] = char(bytes[i] ^ 0x5a);
    std::ofstream(assets / file, std::ios::binary) << bytes;
}

struct GameRun {
    // A run that never got as far as an exit status keeps -1, which matches neither the 0 nor the
    // 1 the tests ask for.
    int status = -1;   // exit status, or -1 when it did not exit normally
    std::string err;   // stderr
    std::vector<nlohmann::json> trace;
};

// One step of the game's course as the tests compare it. The time is the trace's own "t", the
// clock that the input script and the quit limit are compared with.
struct Event {
    double t;
    std::string name;
};

// "scene" lines (by name), "click" lines (by object) and "quit", in order, with their times.
std::vector<Event> Events(const GameRun& run) {
    std::vector<Event> out;
    for (const nlohmann::json& line : run.trace) {
        // A line without the key yields the default, so trace lines of other kinds pass through
        // and match none of the names below.
        const std::string event = line.value("event", "");
        const double t = line.value("t", 0.0);
        if (event == "scene") out.push_back({t, line.value("name", "")});
        if (event == "click") out.push_back({t, "click " + line.value("object", "")});
        if (event == "quit") out.push_back({t, "quit"});
    }
    return out;
}

// Runs the real game binary as a separate process. Assets, preferences, input script, trace and
// stderr live in one temporary folder per test, so no run sees what another left behind. A test
// first calls LinkBroken on assets(), then Play, then reads the returned GameRun.
class DeadEnds : public ::testing::Test {
protected:
    fs::path assets() const { return m_dir / "assets"; }

    // The game, headless at a fixed step, with timed input and extra options.
    GameRun Play(double quitAfter, const std::string& input, const std::string& extra) {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the game starts.
        std::ofstream(m_dir / "input.jsonl") << input;
        std::ostringstream cmd;
        // The step is a sixtieth of a second and the seed is fixed, so runs repeat. The quit limit
        // also ends a run that got stuck, which is why tests that expect an earlier end look at
        // the time of the "quit" event. Paths are quoted because a shell reads this command.
        cmd << '"' << SR_GAME_BINARY << "\" --headless --step 0.0166667 --seed 5 --quit-after " << quitAfter
            << " --assets \"" << assets().string() << "\" --prefs \"" << (m_dir / "prefs").string() << "\""
            << " --trace \"" << (m_dir / "trace.jsonl").string() << "\" --input \"" << (m_dir / "input.jsonl").string()
            << "\" " << extra << " 2> \"" << (m_dir / "err.txt").string() << "\" > /dev/null";
        GameRun run;
        const int raw = std::system(cmd.str().c_str());
        // system() returns a wait status, not the exit code. If the shell itself is ended by a
        // signal this gives -1; if the shell outlives a crashed game it reports a number above
        // 128. A crash is thus never mistaken for the plain failing status 1.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream err(m_dir / "err.txt");
        run.err.assign((std::istreambuf_iterator<char>(err)), {});
        run.trace = test::ReadTrace(m_dir / "trace.jsonl");
        return run;
    }
    fs::path shot(const std::string& name) const { return m_dir / (name + ".png"); }

private:
    TempDir m_dir{"dead-ends"};
};

// Play sits at the bottom right of the 1024 x 768 screen and answers from 3 s into the title.
std::string TapPlay(double t) {
    std::ostringstream s;
    // A tap is a press and a release at the same point, 0.1 s apart, one JSON object per line:
    // TapPlay(9.5) presses at 9.5 and lets go at 9.6.
    s << R"({"t":)" << t << R"(,"type":"down","id":0,"x":849,"y":603})" "\n"
      << R"({"t":)" << t + 0.1 << R"(,"type":"up","id":0,"x":849,"y":603})" "\n";
    return s.str();
}

std::string Back(double t) {
    std::ostringstream s;
    // Ends in a newline as TapPlay does, so scripts can be joined with +, in order of time.
    s << R"({"t":)" << t << R"(,"type":"back"})" "\n";
    return s.str();
}

// Samples a grid of 32 pixels, which is 32 by 24 points on a 1024 x 768 picture. One point with a
// channel under 225 is enough to say that something other than white is seen.
bool AllWhite(const fs::path& png) {
    auto shot = Texture::LoadFile(png.string());
    // A screenshot that was not written or cannot be read counts as white, so the test that
    // expects a visible title fails on it.
    if (!shot) return true;
    for (int y = 0; y < shot->height(); y += 32)
        for (int x = 0; x < shot->width(); x += 32) {
            Color32 c = shot->GetPixel32(x, y);
            if (c.r < 225 || c.g < 225 || c.b < 225) return false;
        }
    return true;
}

// Searches the serialized line, so the text may sit in whichever field holds it. Serializing
// escapes double quotes, so the text looked for must not contain them; the messages asked for here
// use single quotes.
bool Mentions(const GameRun& run, const std::string& text) {
    for (const nlohmann::json& line : run.trace)
        if (line.dump().find(text) != std::string::npos) return true;
    return false;
}

// One damaged file and the build it is tried in. bundleBuild only chooses the option the game is
// started with; the file must be one which that build reads.
struct SceneCase {
    const char* file;  // under the assets folder
    Damage damage;
    bool bundleBuild;
};

// Test names may hold only letters, digits and underscores, so the dot is replaced.
// "streaming/logo.bundle", garbled, in the bundle build becomes "logo_bundle_Garbled_Bundle".
std::string Name(const SceneCase& c) {
    std::string n = fs::path(c.file).filename().string();
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // Indexed by the enum's value, so the order must follow the declaration of Damage.
    const char* damage[] = {"Missing", "Truncated", "Garbled"};
    return n + "_" + damage[int(c.damage)] + (c.bundleBuild ? "_Bundle" : "_Resource");
}

// googletest finds this by argument-dependent lookup and shows the case's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << Name(c); }

// googletest joins tests and their cases by class name, so each group of cases needs a class of
// its own, even an empty one.
class BrokenLogo : public DeadEnds, public ::testing::WithParamInterface<SceneCase> {};

// From the splash, a logo that cannot be had gives way to the title, whose Play leads on.
TEST_P(BrokenLogo, TheSplashGoesOnToTheTitleWherePlayWorks) {
    const SceneCase& c = GetParam();
    LinkBroken(assets(), c.file, c.damage);
    // The tap must come at least 3 s into the title, so the title has to be up by 6.5 s. After the
    // release at 9.6 s the run leaves 3.4 s to reach the bus selection.
    const GameRun run = Play(13, TapPlay(9.5), c.bundleBuild ? "--set App._AssetType=Bundle" : "");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> order;
    for (const Event& e : Events(run)) order.push_back(e.name);
    // The whole order is compared, so an extra scene, a repeated click or a visit to "logo" fails
    // as surely as a missing step.
    EXPECT_EQ(order, (std::vector<std::string>{"splash", "Loading", "title", "click Play", "Loading", "selectbus", "quit"}));
    EXPECT_TRUE(Mentions(run, "Scene 'logo' could not be loaded; going on to 'title'"));
}

INSTANTIATE_TEST_SUITE_P(Builds, BrokenLogo,
                         ::testing::Values(SceneCase{"streaming/logo.bundle", Damage::Garbled, true},
                                           SceneCase{"streaming/logo.bundle", Damage::Missing, true},
                                           SceneCase{"scenes/logo.json", Damage::Truncated, false},
                                           SceneCase{"scenes/logo.json", Damage::Missing, false}),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return Name(i.param); });

class BrokenSelectBus : public DeadEnds, public ::testing::WithParamInterface<SceneCase> {};

// Play on the title with the bus selection broken comes back to a title that shows, and whose
// back key quits the game as on any root screen.
TEST_P(BrokenSelectBus, PlayComesBackToTheTitleWhoseBackKeyQuits) {
    const SceneCase& c = GetParam();
    LinkBroken(assets(), c.file, c.damage);
    // Taken at 10.5 s, after the return to the title and half a second before the back key ends
    // the game.
    std::string extra = "--scene title --screenshot 10.5:\"" + shot("back").string() + "\"";
    if (c.bundleBuild) extra += " --set App._AssetType=Bundle";
    const GameRun run = Play(14, TapPlay(3.5) + Back(11), extra);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Event> events = Events(run);
    std::vector<std::string> order;
    for (const Event& e : events) order.push_back(e.name);
    // "selectbus" must not appear, since it was never entered, and "Loading" comes twice before
    // the title is back.
    EXPECT_EQ(order, (std::vector<std::string>{"title", "click Play", "Loading", "Loading", "title", "quit"}));
    // The run's own limit is 14 s, so a quit close to 11 s can only come from the key.
    EXPECT_NEAR(events.back().t, 11, 0.1) << "the back key quit, not the clock";
    EXPECT_TRUE(Mentions(run, "Scene 'selectbus' could not be loaded; going back to 'title'"));
    EXPECT_FALSE(AllWhite(shot("back"))) << "the title is seen, not the white fade";
}

INSTANTIATE_TEST_SUITE_P(Builds, BrokenSelectBus,
                         ::testing::Values(SceneCase{"streaming/selectbus.bundle", Damage::Truncated, true},
                                           SceneCase{"streaming/selectbus.bundle", Damage::Missing, true},
                                           SceneCase{"scenes/selectbus.json", Damage::Garbled, false},
                                           SceneCase{"scenes/selectbus.json", Damage::Missing, false}),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return Name(i.param); });

class BrokenApp : public DeadEnds, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(BrokenApp, TheGameSaysWhyAndExitsFailing) {
    const SceneCase& c = GetParam();
    LinkBroken(assets(), c.file, c.damage);
    const GameRun run = Play(5, "", c.bundleBuild ? "--set App._AssetType=Bundle" : "");
    EXPECT_EQ(run.status, 1) << "a plain failing exit, not a crash: " << run.err;
    // Truncated and garbled files share one message; only a missing file is told apart.
    const std::string says = c.damage == Damage::Missing ? "the resource template \"App\" is missing"
                                                         : "the resource template \"App\" is damaged";
    EXPECT_NE(run.err.find("The game cannot start: " + says), std::string::npos) << run.err;
    const std::vector<Event> events = Events(run);
    // Stops the test here if the trace is empty, because back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "quit");
    // 0.1 s is about six steps, while the run would otherwise last 5 s.
    EXPECT_LT(events.back().t, 0.1) << "at once, not at the end of the run";
}

// The template lies under resources/ for both builds, so the same file is broken in the bundle
// runs too.
INSTANTIATE_TEST_SUITE_P(Builds, BrokenApp,
                         ::testing::Values(SceneCase{"resources/App.json", Damage::Truncated, false},
                                           SceneCase{"resources/App.json", Damage::Garbled, true},
                                           SceneCase{"resources/App.json", Damage::Missing, false},
                                           SceneCase{"resources/App.json", Damage::Missing, true}),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return Name(i.param); });

class BrokenFirstScene : public DeadEnds, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(BrokenFirstScene, TheGameSaysWhyAndExitsFailing) {
    const SceneCase& c = GetParam();
    LinkBroken(assets(), c.file, c.damage);
    // No --scene option is given, so the game starts from its own first scene, the one that is
    // broken.
    const GameRun run = Play(5, "", "");
    EXPECT_EQ(run.status, 1) << run.err;
    // Unlike the App template, a missing and a damaged first scene give the same message.
    EXPECT_NE(run.err.find("The game cannot start: its first scene \"splash\" is missing or damaged"), std::string::npos)
        << run.err;
    const std::vector<Event> events = Events(run);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "quit");
    EXPECT_LT(events.back().t, 0.1) << "at once, not at the end of the run";
}

INSTANTIATE_TEST_SUITE_P(Builds, BrokenFirstScene,
                         ::testing::Values(SceneCase{"scenes/splash.json", Damage::Missing, false},
                                           SceneCase{"scenes/splash.json", Damage::Truncated, false},
                                           SceneCase{"scenes/splash.json", Damage::Garbled, false}),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return Name(i.param); });

}  // namespace
}  // namespace sr
