#pragma once
// The analytics client: records events by name on the device. Each event reaches the trace
// (`analytics {name}`) and one JSON line of "analytics.jsonl" in the preference folder:
//   {"name":"Enter_title","scene":"title","t":12.5,"utc":1718000000}
// Nothing is sent anywhere: a child's game reports to no third party. A sink that cannot be
// written raises AnalyticsError for the game's wrapper to catch. The file is capped: once it
// passes kCapBytes the oldest lines go, so the newest half of the cap is kept.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sr {

class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The sink could not be written (or trimmed): what a full disk or a read-only folder raises
// at every event.
class AnalyticsWriteError : public AnalyticsError {
public:
    using AnalyticsError::AnalyticsError;
};

class AnalyticsClient {
public:
    static constexpr size_t kCapBytes = 1 << 20;

    // Throws AnalyticsError when the event cannot be recorded.
    static void LogEvent(std::string_view name);

    // The file events go to; by default "analytics.jsonl" beside the stored settings.
    static std::string sinkPath();
    static void sinkPath(std::string path);  // "" restores the default
};

}  // namespace sr
