// The debug console's list and panel, and the analytics wrapper with its scene reports.
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/core/AnalyticsReporter.h"
#include "game/core/TestConsole.h"

namespace sr::flow {
namespace {

using MyDebug = TestConsole::MyDebug;

// Checks what the debug console and the analytics wrapper record. Console tests place the console,
// feed it through Log or HandleLog, and read the static names and messages lists, where one index
// holds the two halves of an entry. Those lists and the message cap outlast a test, so the fixture
// resets them around each one. The analytics tests build their own harness and read trace events
// or captured log lines.
class Console : public ::testing::Test {
protected:
    void SetUp() override {
        MyDebug::names.clear();
        MyDebug::messages.clear();
        App::ResetForTests();
    }
    // The scene is cleared first, so anything the console records while it is destroyed is wiped
    // with the lists. The cap goes back to the 100 that the trimming test counts on.
    void TearDown() override {
        Scene::Get().Clear();
        MyDebug::names.clear();
        MyDebug::messages.clear();
        TestConsole::messagesNum = 100;
    }
    EngineHarness h;
};

TEST_F(Console, StartsWithTheBannerAndAllFlagsOn) {
    TestConsole& console = TestConsole::Place();
    EXPECT_EQ(&TestConsole::Place(), &console);
    EXPECT_NE(console.GetComponent<MyDebug>(), nullptr);
    // Place was called twice, yet there is one banner: the second call returned the existing
    // console and did not start it again.
    ASSERT_EQ(MyDebug::names.size(), 1u);
    EXPECT_EQ(MyDebug::names[0], "调试测试程序");
    EXPECT_EQ(MyDebug::messages[0], "已启动！isLog : True; isWarning : True; isError : True; isException : True");
}

TEST_F(Console, ColoursBySeverityAndSkipsWhatIsSwitchedOff) {
    TestConsole& console = TestConsole::Place();
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    console.HandleLog("boom", "at frame 3", TestConsole::LogType::Exception);
    // Assert adds no entry even with all four flags on, so the expected list ends at "boom".
    console.HandleLog("assert", "", TestConsole::LogType::Assert);
    const std::vector<std::string> expected{"调试测试程序", "<color=#00FF2CFF>hello</color>",
                                            "<color=#0002FFFF>careful</color>", "<color=#A90404FF>broken</color>",
                                            "<color=#A90404FF>boom</color>"};
    EXPECT_EQ(MyDebug::names, expected);
    EXPECT_EQ(MyDebug::messages.back(), "<color=#A90404FF>at frame 3</color>");

    console.isWarning = false;
    Log::Warning("quiet");
    EXPECT_EQ(MyDebug::names.size(), expected.size());
    // The flag only keeps the entry out of the lists; output is still updated.
    EXPECT_EQ(console.output, "quiet") << "the last message is kept, uncoloured";
}

TEST_F(Console, KeepsTheBannerAndShrinksOnePerPassToTheCap) {
    TestConsole::Place();
    for (int i = 0; i < 150; ++i) Log::Info("message " + std::to_string(i));
    // Logging does not trim by itself: 150 messages and the banner make 151 entries until a frame
    // runs.
    ASSERT_EQ(MyDebug::names.size(), 151u);
    h.Frame();
    EXPECT_EQ(MyDebug::names.size(), 150u);
    EXPECT_EQ(MyDebug::names[1], "<color=#00FF2CFF>message 1</color>");
    // Going from 150 to 100 takes 50 frames, and the ten spare ones show that trimming stops at
    // the cap. Messages 0 to 50 are dropped, leaving the banner and the 99 messages from 51 to
    // 149.
    h.Frames(60);
    EXPECT_EQ(MyDebug::names.size(), 100u);
    EXPECT_EQ(MyDebug::names[0], "调试测试程序");
    EXPECT_EQ(MyDebug::names[1], "<color=#00FF2CFF>message 51</color>");
    EXPECT_EQ(MyDebug::names.back(), "<color=#00FF2CFF>message 149</color>");
}

TEST_F(Console, ThePanelIsDrawnOverTheGame) {
    h.LoadScene(ColourScene("blue", "0,0,1"));
    std::string before = Look();
    TestConsole::Place();
    h.Frames(3);
    RenderSystem::Get()->DrawFrame();
    auto screen = RenderSystem::Get()->ReadScreen();
    ASSERT_NE(screen, nullptr);
    // The panel's dark backing covers the top-left, the game shows beside it.
    Color32 panel = screen->GetPixel32(screen->width() / 4, screen->height() - 20);
    // Pixel rows count from the bottom, so height - 20 lies near the top and 5 near the bottom.
    // The scene's blue is 255, so a value under 200 at the first point shows the panel darkening
    // it.
    Color32 game = screen->GetPixel32(screen->width() - 5, 5);
    EXPECT_EQ(before, "blue");
    EXPECT_LT(panel.b, 200) << int(panel.r) << "," << int(panel.g) << "," << int(panel.b);
    EXPECT_EQ(game, (Color32{0, 0, 255, 255}));
}

TEST(Analytics, SceneReportsEnterAndExitWithTheSceneName) {
    EngineHarness h;
    h.LoadScene(ColourScene("shop", "1,1,0"), "shop");
    h.LoadScene(ColourScene("park", "1,1,0"), "park");
    const auto events = h.TraceEvents("analytics");
    // Loading "park" reports the exit of "shop" before its own entry. There is no exit for "park"
    // because that scene is still open.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[0].find("\"Enter_shop\""), std::string::npos) << events[0];
    EXPECT_NE(events[1].find("\"Exit_shop\""), std::string::npos) << events[1];
    EXPECT_NE(events[2].find("\"Enter_park\""), std::string::npos) << events[2];
}

TEST(Analytics, ClientFailuresAreLoggedNotThrown) {
    EngineHarness h;
    AnalyticsClient::sinkPath(h.TempPath("no/such/folder/analytics.jsonl"));
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(AnalyticsReporter::LogEvent("Enter_title"));
    EXPECT_NO_THROW(AnalyticsReporter::LogEvent(""));
    // Three failed writes give one line and the empty event name gives the other. The empty name
    // is not counted as a write, as the later "3 failed writes" shows. This is an ASSERT because
    // the next check indexes the log.
    ASSERT_EQ(h.CountLog(LogLevel::Info), 2) << "a sink that cannot be written is said once";
    EXPECT_EQ(h.log()[0].text.rfind("AnalyticsClient : ", 0), 0u) << h.log()[0].text;
    AnalyticsClient::sinkPath(h.TempPath("analytics.jsonl"));
    AnalyticsReporter::LogEvent("Enter_title");
    AnalyticsClient::sinkPath("");
    EXPECT_TRUE(h.LogContains("worked again after 3 failed writes"));
}

}  // namespace
}  // namespace sr::flow
