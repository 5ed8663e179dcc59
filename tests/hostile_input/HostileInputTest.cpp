// What the fuzz targets found or guard, kept as plain cases: input script lines whose numbers do
// not fit their fields are refused with a reason, and a stored float beyond a float's range is
// left out rather than read as infinity (which the next save could not write back).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "engine/automation/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace sr {
namespace {

struct LineCase {
    const char* line;
    const char* refusal;  // nullptr: accepted
};

TEST(InputScriptLines, AcceptTouchesAndRefuseWhatDoesNotFit) {
    const LineCase cases[] = {
        {R"({"t":3.5,"type":"down","id":0,"x":849,"y":603})", nullptr},
        {R"({"t":1,"type":"back"})", nullptr},
        {R"({"t":1,"type":"move","id":2.0,"x":-5.5,"y":1e30})", nullptr},
        {R"({"t":1,"type":"down","x":1e300})", "\"x\" must be a number within the range of a float"},
        {R"({"t":1,"type":"down","y":"top"})", "\"y\" must be a number"},
        {R"({"t":1,"type":"down","id":1e11})", "\"id\" must be a whole number of at most 32 bits"},
        {R"({"t":1,"type":"down","id":2.5})", "\"id\" must be a whole number"},
        {R"({"t":1,"type":"down","id":-2147483649})", "\"id\" must be a whole number"},
        {R"({"t":"soon","type":"up"})", "needs \"t\" and \"type\""},
        {R"({"t":1,"type":"jump"})", "unknown input type \"jump\""},
        {R"([1,2])", "not a JSON object"},
        {R"({"t":1,"type":"down",)", "not a JSON object"},
    };
    for (const LineCase& c : cases) {
        TimedInput input;
        std::string error;
        const bool ok = ParseInputLine(c.line, input, error);
        if (!c.refusal) {
            EXPECT_TRUE(ok) << c.line << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.line;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.line << ": " << error;
        }
    }
    TimedInput input;
    std::string error;
    ASSERT_TRUE(ParseInputLine(R"({"t":3.5,"type":"up","id":7,"x":849,"y":603})", input, error));
    EXPECT_EQ(input.t, 3.5);
    EXPECT_EQ(input.event.type, InputEvent::Type::Up);
    EXPECT_EQ(input.event.id, 7);
    EXPECT_EQ(input.event.x, 849.f);
    EXPECT_EQ(input.event.y, 603.f);
}

// A script read from outside: its events in time order, a line that is none said with its
// number, and a device without end (or a huge file) read no further than the cap.
TEST(InputScripts, AreReadInTimeOrderAndNoFurtherThanTheCap) {
    const TempDir dir("hostile-input");
    std::ofstream(dir / "input.jsonl") << R"({"t":2,"type":"up","id":0,"x":1,"y":1})" "\n\n"
                                          R"(not json)" "\n"
                                          R"({"t":1,"type":"down","id":0,"x":1,"y":1})" "\n";
    std::vector<std::string> problems;
    std::vector<TimedInput> script = ReadInputScript((dir / "input.jsonl").string(), problems);
    ASSERT_EQ(script.size(), 2u);
    EXPECT_EQ(script[0].event.type, InputEvent::Type::Down);
    EXPECT_EQ(script[1].t, 2);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("input.jsonl:3: not a JSON object"), std::string::npos) << problems[0];

    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
    problems.clear();
    script = ReadInputScript("/dev/zero", problems);
    EXPECT_TRUE(script.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is larger than 16 MB"), std::string::npos) << problems[0];
}

TEST(StoredSettings, AFloatBeyondRangeIsLeftOutAndTheRestSurvivesASave) {
    Log::SetEcho(false);
    namespace fs = std::filesystem;
    const TempDir dir("hostile-settings");
    std::ofstream(dir / "settings.json") << R"({"Volume":{"f":1e300},"Pitch":{"f":0.5},"FirstRun":{"s":"false"}})";
    std::string log;
    Connection listener = Log::OnMessage().Connect([&](LogLevel, const std::string& text, const std::string&) { log += text + "\n"; });
    Settings::Open(dir.string());
    EXPECT_FALSE(Settings::HasKey("Volume"));
    EXPECT_NE(log.find("Stored setting Volume is out of range for a float"), std::string::npos) << log;
    EXPECT_EQ(Settings::GetFloat("Pitch"), 0.5f);
    ASSERT_TRUE(Settings::Save());
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetFloat("Pitch"), 0.5f);
    EXPECT_EQ(Settings::GetString("FirstRun"), "false");
    std::ifstream in(dir / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("null"), std::string::npos) << text.str();
    listener.Disconnect();
}

}  // namespace
}  // namespace sr
