/*
 * Passes event names to the analytics client and turns whatever it throws into a log line, so
 * callers need no handling of their own.
 */
#include "game/core/AnalyticsReporter.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsClient.h"

namespace sr {

SR_COMPONENT(AnalyticsReporter);

void AnalyticsReporter::LogEvent(const std::string& name) {
    try {
        AnalyticsClient::LogEvent(name);
    } catch (const std::exception& e) {
        Log::Info(std::string("AnalyticsClient : ") + e.what());
    } catch (...) {
        // A thrown value that is not a std::exception has no message to add.
        Log::Info("AnalyticsClient : unknown failure");
    }
}

}  // namespace sr
