/*
 * Writes settings into a folder of the test's own and calls Settings::Open on it again to see what
 * reached the disk, as a restart would. The tests cover typed values and defaults, damaged files,
 * writes that fail and later recover, and leftover temporary files. Settings is used through
 * static calls, so each test opens its own folder before it reads or writes anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "EngineHarness.h"
#include "engine/core/Settings.h"

namespace sr::test {
namespace {

TEST(Settings, PersistAcrossReopeningWithTypes) {
    EngineHarness h;
    std::string dir = h.TempPath("prefs-a");
    Settings::Open(dir);
    Settings::SetString("FirstRun", "false");
    Settings::SetInt("ColorBar_ColorID", 7);
    Settings::SetFloat("volume", 0.25f);
    // Nothing is saved explicitly first: the setters must already have written the file.
    Settings::Open(dir);
    EXPECT_EQ(Settings::GetString("FirstRun"), "false");
    EXPECT_EQ(Settings::GetInt("ColorBar_ColorID"), 7);
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.25f);
    // A value of another type counts as missing, so the caller's default comes back.
    EXPECT_EQ(Settings::GetInt("FirstRun", -1), -1);  // a string is not an integer
    EXPECT_EQ(Settings::GetInt("RateInterval", 3), 3);
    Settings::DeleteKey("FirstRun");
    Settings::Open(dir);
    EXPECT_FALSE(Settings::HasKey("FirstRun"));
    // One event for each of the three setters; reopening and DeleteKey are expected to add none.
    EXPECT_EQ(h.TraceEvents("setting").size(), 3u);
    EXPECT_NE(h.TraceEvents("setting")[0].find(R"("key":"FirstRun","value":"false")"), std::string::npos);
}

class DamagedSettings : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedSettings, GiveDefaultsAndOneWarning) {
    EngineHarness h;
    std::string dir = h.TempPath("prefs-d");
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed before Open reads it.
    std::ofstream(dir + "/settings.json", std::ios::binary) << GetParam();
    int before = h.CountLog(LogLevel::Warning);
    Settings::Open(dir);
    EXPECT_EQ(Settings::GetInt("ColorBar_ColorID", 4), 4);
    EXPECT_EQ(h.CountLog(LogLevel::Warning) - before, 1);
    Settings::SetInt("ColorBar_ColorID", 2);  // and the store works again
    Settings::Open(dir);
    EXPECT_EQ(Settings::GetInt("ColorBar_ColorID"), 2);
}

// The damage differs in kind: text cut off inside a string, bytes that are not JSON, and valid
// JSON whose top level is not an object.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings,
                         ::testing::Values(std::string(""), std::string("{\"FirstRun\": {\"s\": \"fal"),
                                           std::string("\x89PNG\r\n\x1a\n garbage", 16), std::string("[1,2,3]")));

TEST(Settings, AFailedWriteIntoAMissingPlaceIsLoggedOnceWithACount) {
    EngineHarness h;
    std::string dir = h.TempPath("prefs-gone");
    Settings::Open(dir);
    std::filesystem::remove_all(dir);
    // With a plain file under the folder's name, nothing can be created inside it, so every write
    // below fails.
    std::ofstream(dir) << "a file where the folder was";
    const int before = h.CountLog(LogLevel::Warning);
    for (int i = 1; i <= 5; ++i) Settings::SetInt("RateInterval", i);
    EXPECT_TRUE(h.LogContains("could not be written"));
    EXPECT_EQ(h.CountLog(LogLevel::Warning) - before, 1) << "every change fails alike: said once";
    // The value in memory is kept although none of the writes succeeded.
    EXPECT_EQ(Settings::GetInt("RateInterval"), 5);

    // The file has to go first, or the directory could not be created under the same name.
    std::filesystem::remove(dir);
    std::filesystem::create_directories(dir);
    Settings::SetInt("RateInterval", 6);
    // The second line is the recovery notice, also a warning, and it counts the five failures of
    // the loop.
    EXPECT_EQ(h.CountLog(LogLevel::Warning) - before, 2);
    EXPECT_TRUE(h.LogContains("worked again after 5 failed writes"));
    Settings::Open(dir);
    EXPECT_EQ(Settings::GetInt("RateInterval"), 6);
}

// A kill between a write and its rename leaves the temporary file; the next start removes it,
// unless it belongs to a copy of the game still running (init's process id stands for one).
TEST(Settings, TemporaryFilesOfWritesThatNeverFinishedAreRemovedAtStart) {
    EngineHarness h;
    std::string dir = h.TempPath("prefs-killed");
    std::filesystem::create_directories(dir);
    const std::string dead = "settings.json.999999999.3.tmp";  // beyond any process id
    // This process has only just opened the folder, so a file with its id must be left over from
    // an earlier run and is removed.
    const std::string mine = "settings.json." + std::to_string(::getpid()) + ".1.tmp";
    const std::string running = "settings.json.1.7.tmp";
    for (const std::string& name : {dead, mine, running, std::string("settings.json.notes.tmp")})
        std::ofstream(dir + "/" + name) << "{\"half\": ";
    Settings::Open(dir);
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + dead));
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + mine));
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + running));
    // There is no process id where one belongs in this name, so it is not taken for an unfinished
    // write and stays.
    EXPECT_TRUE(std::filesystem::exists(dir + "/settings.json.notes.tmp"));
}

}  // namespace
}  // namespace sr::test
