// The local analytics log stays small on a machine that runs the game for years.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "engine/platform/AnalyticsClient.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

TEST(AnalyticsLog, IsCappedKeepingTheNewestWholeLines) {
    const TempDir dir("analytics-cap");
    const fs::path log = dir / "analytics.jsonl";
    // The client is reached through static calls, so the path set here holds for the whole process
    // until it is set again below.
    AnalyticsClient::sinkPath(log.string());
    const int events = 30000;  // about 2.5 MB of lines
    size_t largest = 0;
    for (int i = 0; i < events; ++i) {
        AnalyticsClient::LogEvent("Enter_event_number_" + std::to_string(i));
        // Measured after each event, because a log that outgrows the cap and is trimmed later
        // would look fine at the end.
        largest = std::max<size_t>(largest, fs::file_size(log));
    }
    AnalyticsClient::sinkPath("");
    EXPECT_LE(largest, AnalyticsClient::kCapBytes + 256);
    // A lower bound as well: trimming may drop about half of the log but must not empty it. The
    // 256 bytes leave room for a line at the edge.
    EXPECT_GE(fs::file_size(log), AnalyticsClient::kCapBytes / 2 - 256);

    std::ifstream in(log);
    std::string line, last;
    int lines = 0;
    while (std::getline(in, line)) {
        // rfind with position 0 matches only at the start, so a line cut in the middle by trimming
        // is caught.
        ASSERT_EQ(line.rfind("{\"name\":\"Enter_event_number_", 0), 0u) << "a whole line: " << line;
        ASSERT_EQ(line.back(), '}');
        last = line;
        ++lines;
    }
    EXPECT_GT(lines, 1000);
    // The closing quote makes the whole number match, so the last line must be event 29999.
    EXPECT_NE(last.find("Enter_event_number_" + std::to_string(events - 1) + "\""), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.trim"));
}

}  // namespace
}  // namespace sr
