// Stored settings survive damage, oversized files, values JSON cannot hold and two copies of
// the game writing the same folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Json.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

// Settings is static and outlives a test, so each test opens it on its own temporary folder. No
// engine runs here; the log is gathered directly into m_log.
class SettingsSurvive : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        m_listener = Log::OnMessage().Connect([this](LogLevel, const std::string& text, const std::string&) { m_log += text + "\n"; });
    }
    void TearDown() override {
        // The listener writes to m_log through `this`, so it is cut off before the fixture goes
        // away.
        m_listener.Disconnect();
    }
    fs::path file() const { return m_dir / "settings.json"; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempDir m_dir{"settings-survive"};
    std::string m_log;
    Connection m_listener;
};

TEST_F(SettingsSurvive, ADamagedFileIsKeptAsideAndDefaultsFollow) {
    // The unnamed stream closes at the end of the statement, so the cut-off JSON is on disk before
    // Open reads it.
    std::ofstream(file()) << R"({"FirstRun":{"s":"fal)";
    Settings::Open(m_dir.string());
    EXPECT_FALSE(Settings::HasKey("FirstRun"));
    EXPECT_EQ(Read(m_dir / "settings.json.bad"), R"({"FirstRun":{"s":"fal)");
    EXPECT_NE(m_log.find("settings.json.bad"), std::string::npos) << m_log;
    Settings::SetInt("ColorBar_ColorID", 4);
    // Opening the folder again makes the 4 come from the file, which shows that saving works after
    // the damaged one was moved aside.
    Settings::Open(m_dir.string());
    EXPECT_EQ(Settings::GetInt("ColorBar_ColorID"), 4);
}

TEST_F(SettingsSurvive, AFileFarTooLargeIsNotReadButSetAside) {
    {
        std::ofstream out(file());
        // The document is valid JSON of a little over 3 MiB, so its size is the sole reason to set
        // it aside.
        out << "{\"pad\":{\"s\":\"" << std::string(3 << 20, 'x') << "\"}}";
    }
    Settings::Open(m_dir.string());
    EXPECT_FALSE(Settings::HasKey("pad"));
    EXPECT_TRUE(fs::exists(m_dir / "settings.json.bad"));
    EXPECT_NE(m_log.find("larger than settings ever are"), std::string::npos) << m_log;
}

TEST_F(SettingsSurvive, ValuesJsonCannotHoldAreNeverStoredAsNull) {
    Settings::Open(m_dir.string());
    Settings::SetFloat("speed", 1.5f);
    // A refused value leaves what was there: "speed" stays at 1.5, while "other", never set
    // before, stays absent.
    Settings::SetFloat("speed", std::numeric_limits<float>::infinity());
    Settings::SetFloat("other", std::nanf(""));
    EXPECT_FLOAT_EQ(Settings::GetFloat("speed"), 1.5f);
    EXPECT_FALSE(Settings::HasKey("other"));
    EXPECT_EQ(Read(file()).find("null"), std::string::npos) << Read(file());
    EXPECT_NE(m_log.find("cannot be stored"), std::string::npos);
}

TEST_F(SettingsSurvive, TwoCopiesOfTheGameWritingOneFolderNeverCorruptIt) {
    pid_t children[2];
    for (pid_t& child : children) {
        // Processes rather than threads: each child has its own copy of the Settings state and
        // they meet only in the folder, as two running games would.
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings::Open(m_dir.string());
            // The process id in the key keeps the two counters apart, and each one runs from 0 to
            // 299. The child then leaves by _exit, so it skips the destructors and test reporting
            // that belong to the parent.
            for (int i = 0; i < 300; ++i) Settings::SetInt("count" + std::to_string(::getpid()), i);
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // WIFEXITED is false for a child killed by a signal, so a crash fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Value root;
    std::string error;
    ASSERT_TRUE(ParseJson(Read(file()), root, &error)) << error;
    ASSERT_TRUE(root.IsObject());
    // The last rename wins: that copy's own counter ends at its final value.
    bool finalWrite = false;
    for (const auto& m : root.AsMembers()) {
        const Value* i = m.value.Find("i");
        ASSERT_TRUE(i && i->IsInt()) << m.key;
        EXPECT_GE(i->AsInt(), 0);
        EXPECT_LE(i->AsInt(), 299);
        finalWrite = finalWrite || i->AsInt() == 299;
    }
    EXPECT_TRUE(finalWrite) << Read(file());
    // "settings.json.bad" has the extension ".bad", so this also shows that neither copy took the
    // other's file for a damaged one.
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().extension(), ".json") << "no temporary file left: " << entry.path();
}

}  // namespace
}  // namespace sr
