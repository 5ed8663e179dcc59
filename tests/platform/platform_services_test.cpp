/*
 * Checks how the device language is chosen, which addresses may be opened, and what quitting,
 * Android calls and analytics events leave behind. The rule tests are plain tables fed to static
 * functions, so they need no engine. The others boot a headless engine through a shared fixture,
 * act on it, then read the results back from the captured log, the trace lines or the analytics
 * file. Engine, trace, log and sink are process-wide, so the fixture has to undo its changes after
 * each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EngineHarness.h"
#include "TempDir.h"
#include "engine/app/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceLanguage.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Connected before Boot so that messages logged during start-up are collected too. The
        // lambda captures this, so the connection must not outlive the fixture.
        m_log = Log::OnMessage().Connect([this](LogLevel level, const std::string& text, const std::string&) {
            log.push_back(std::string(Log::LevelName(level)) + ": " + text);
        });
        Boot("");
    }
    // Shutdown comes first, while the log is still connected and the temporary folder still
    // exists. The sink path and the trace are static state that would otherwise carry over into
    // the next test, and the disconnect keeps later messages from reaching a destroyed fixture.
    void TearDown() override {
        Engine::Get().Shutdown();
        AnalyticsClient::sinkPath("");
        Trace::Capture(false);
        Trace::ClearLines();
        m_log.Disconnect();
    }
    // May be called again within a test to restart with another language, without a Shutdown in
    // between. Trace lines are cleared after Init, so tests can count exact numbers of events
    // without those of booting. A failed ASSERT here returns from Boot only, not from the calling
    // test.
    void Boot(const std::string& lang) {
        EngineOptions o;
        o.headless = true;
        o.step = 0.02;
        o.lang = lang;
        // Preferences go into the test's own folder, and the analytics file lands beside them.
        o.prefsDir = (dir / "prefs").string();
        ASSERT_TRUE(Engine::Get().Init(o));
        Trace::Capture(true);
        Trace::ClearLines();
    }

    TempDir dir{"platform"};
    std::vector<std::string> log;

private:
    Connection m_log;
};

// --- device language ---

TEST(DeviceLanguageRule, OverrideThenSdlThenEnvironmentThenEnglish) {
    // One row holds all three sources at once, so precedence can be tested without touching the
    // real environment. For example, sdl {"C", "es"} must skip the unusable first entry and give
    // "es".
    struct Case {
        const char* what;
        std::string override;
        std::vector<std::string> sdl;
        std::map<std::string, std::string> env;
        std::string expected;
    } cases[] = {
        {"nothing anywhere", "", {}, {}, "en"},
        {"C.UTF-8 names no language", "", {}, {{"LANG", "C.UTF-8"}}, "en"},
        {"POSIX neither", "", {}, {{"LC_ALL", "POSIX"}, {"LANG", "C"}}, "en"},
        {"LANG alone", "", {}, {{"LANG", "zh_CN.UTF-8"}}, "zh-CN"},
        {"LC_ALL before LANG", "", {}, {{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr-FR"},
        {"LANGUAGE first, its first entry", "", {}, {{"LANGUAGE", "zh_TW:en"}, {"LC_ALL", "fr_FR"}}, "zh-TW"},
        {"an empty LANGUAGE is skipped", "", {}, {{"LANGUAGE", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja-JP"},
        {"SDL's locales before the environment", "", {"ko_KR", "en"}, {{"LANG", "fr_FR"}}, "ko-KR"},
        {"SDL's first usable locale", "", {"C", "es"}, {}, "es"},
        {"the option beats everything", "zh-CN", {"ko_KR"}, {{"LANG", "fr_FR"}}, "zh-CN"},
        {"an unusable option is ignored", "C", {}, {{"LANG", "ru_RU.KOI8-R"}}, "ru-RU"},
        {"scripts pick the Chinese variant", "zh-Hant-HK", {}, {}, "zh-TW"},
        {"simplified script in Hong Kong", "zh_Hans_HK", {}, {}, "zh-CN"},
        {"modifiers are dropped", "", {}, {{"LANG", "sr_RS.UTF-8@latin"}}, "sr-RS"},
        {"garbage is no language", "", {"1234"}, {{"LANG", "x"}}, "en"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv: a variable missing from the row reads as an empty string, just
        // like one that is set but empty.
        auto env = [&](const char* var) {
            auto it = c.env.find(var);
            return it == c.env.end() ? std::string() : it->second;
        };
        EXPECT_EQ(DeviceLanguage::Resolve(c.override, c.sdl, env), c.expected) << c.what;
    }
}

TEST(DeviceLanguageRule, CodesMapToLanguages) {
    // A bare "zh" stays apart from the simplified and traditional variants, while a region such as
    // GB or CA does not change the language. A valid code can still give Unknown, as "sv" does.
    std::pair<const char*, SystemLanguage> cases[] = {
        {"zh", SystemLanguage::Chinese},          {"zh-CN", SystemLanguage::ChineseSimplified},
        {"zh-SG", SystemLanguage::ChineseSimplified}, {"zh-TW", SystemLanguage::ChineseTraditional},
        {"zh-HK", SystemLanguage::ChineseTraditional}, {"en-GB", SystemLanguage::English},
        {"ja", SystemLanguage::Japanese},         {"fr-CA", SystemLanguage::French},
        {"sv", SystemLanguage::Unknown},
    };
    for (auto [code, lang] : cases) EXPECT_EQ(DeviceLanguage::FromCode(code), lang) << code;
}

TEST_F(PlatformTest, TheLangOptionDecidesWhetherChineseTextsShow) {
    // Bare and simplified Chinese count; traditional does not, so zh-TW expects false.
    std::pair<const char*, bool> cases[] = {{"zh", true}, {"zh-CN", true}, {"zh_CN.UTF-8", true},
                                            {"zh-TW", false}, {"en", false}, {"ja", false}};
    for (auto [lang, chinese] : cases) {
        Boot(lang);
        EXPECT_EQ(DeviceLanguage::PrefersChinese(), chinese) << lang;
    }
}

TEST_F(PlatformTest, TheEnvironmentReachesTheLanguageThroughSdlOrTheFallback) {
    // Values are copied into strings because later setenv calls may invalidate the pointers getenv
    // returned.
    std::map<std::string, std::string> saved;
    for (const char* v : {"LANGUAGE", "LC_ALL", "LANG"})
        if (const char* s = std::getenv(v)) saved[v] = s;
    // Both rank before LANG, so a value left in either would hide the ones set below.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");

    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage::Code(), "en");
    // Changed with the engine still running: the language must follow the environment at each
    // call, not an answer kept from the first.
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage::Code(), "zh-CN");
    EXPECT_TRUE(DeviceLanguage::PrefersChinese());

    // Variables that were absent are removed again rather than left empty. The checks above are
    // EXPECTs, so a failing one still reaches this restore.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LANG"}) {
        if (saved.count(v)) setenv(v, saved[v].c_str(), 1);
        else unsetenv(v);
    }
}

// --- addresses ---

TEST(OpenUrlRule, OnlyWebAndStoreAddressesAreOpened) {
    // Schemes match in any letter case, but a listed scheme alone is not enough:
    // "https:example.org" lacks the slashes and "market:" has nothing after it. A space or line
    // break anywhere refuses the whole address.
    std::pair<const char*, bool> cases[] = {
        {"https://example.org/rate", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"market://details?id=org.example.sunnyroad", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"/usr/bin/xterm", false},
        {"example.org", false},
        {"https:example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"market:", false},
        {"", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(Application::IsOpenableURL(url), ok) << url;
}

TEST_F(PlatformTest, OpenedAddressesReachTheTraceAndRefusedOnesTheLog) {
    EXPECT_TRUE(Application::OpenURL("https://example.org/rate?id=1"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    auto opened = EngineHarness::TraceEvents("open_url");
    // Exactly one event although two addresses were tried: the refused one must not be traced.
    // ASSERT also guards the index on the next line.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(opened[0], HasSubstr("\"url\":\"https://example.org/rate?id=1\""));
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("refused \"file:///etc/passwd\"")));
}

// --- the Android bridge and quitting ---

TEST_F(PlatformTest, AnActivityCallOnTheDesktopIsTracedAndLogged) {
    EXPECT_FALSE(AndroidActivity::current().Call("HWCheckUpdate")) << "nothing runs it here";
    auto calls = EngineHarness::TraceEvents("android_call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_THAT(calls[0], HasSubstr("\"method\":\"HWCheckUpdate\""));
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("HWCheckUpdate")));
}

TEST_F(PlatformTest, QuitEndsTheFrameLoop) {
    // The engine is a singleton, so this also shows that a quit from an earlier test does not
    // survive a new Init.
    EXPECT_FALSE(Engine::Get().quitting());
    Application::Quit();
    EXPECT_TRUE(Engine::Get().quitting());
    // With the flag already raised, Run has to return by itself, with exit code 0.
    EXPECT_EQ(Engine::Get().Run(), 0);
}

// --- analytics ---

TEST_F(PlatformTest, AnalyticsEventsGoToTheTraceAndOneLineEachInThePreferenceFolder) {
    EXPECT_EQ(fs::path(AnalyticsClient::sinkPath()).parent_path(), fs::path(Settings::filePath()).parent_path());
    AnalyticsClient::LogEvent("Enter_title");
    // The quotes must be escaped in the file and come back unchanged from the parser.
    AnalyticsClient::LogEvent("Exit_\"odd\" name");

    // Read while the engine is still up, so each event must have reached the file by the time
    // LogEvent returns.
    std::ifstream in(AnalyticsClient::sinkPath());
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        Value v;
        std::string err;
        ASSERT_TRUE(ParseJson(line, v, &err)) << line << ": " << err;
        // Stops the test before AsString is called on a missing or non-string name.
        ASSERT_TRUE(v.Find("name") && v.Find("name")->IsString());
        EXPECT_TRUE(v.Find("t") && v.Find("t")->IsNumber());
        names.push_back(v.Find("name")->AsString());
    }
    EXPECT_THAT(names, ::testing::ElementsAre("Enter_title", "Exit_\"odd\" name"));
    auto traced = EngineHarness::TraceEvents("analytics");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_THAT(traced[0], HasSubstr("\"name\":\"Enter_title\""));
}

TEST_F(PlatformTest, AFailingSinkRaisesAnErrorTheCallerCanCatch) {
    // The parent folder does not exist, so the file cannot be created.
    AnalyticsClient::sinkPath((dir / "no-such-folder" / "analytics.jsonl").string());
    // Written out instead of using EXPECT_THROW because the message is checked too: it has to name
    // the path that failed.
    try {
        AnalyticsClient::LogEvent("Enter_title");
        ADD_FAILURE() << "no error raised";
    } catch (const AnalyticsError& e) {
        EXPECT_THAT(e.what(), HasSubstr("no-such-folder"));
    }
    // Pins the order inside LogEvent: the trace line may come only after the write has succeeded.
    EXPECT_TRUE(EngineHarness::TraceEvents("analytics").empty()) << "an event that was not recorded is not reported";
    AnalyticsClient::sinkPath("");
    EXPECT_THROW(AnalyticsClient::LogEvent(""), AnalyticsError);
}

}  // namespace
}  // namespace sr::test
