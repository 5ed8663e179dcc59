#include "game/core/AnalyticsReporter.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RepeatedFailure.h"
#include "engine/platform/AnalyticsClient.h"

namespace sr {

SR_COMPONENT(AnalyticsReporter);

namespace {
// A sink that cannot be written fails at every scene change: said once, then counted.
RepeatedFailure& WriteFailures() {
    static RepeatedFailure failures("AnalyticsClient", LogLevel::Info);
    return failures;
}
}  // namespace

void AnalyticsReporter::LogEvent(const std::string& name) {
    try {
        AnalyticsClient::LogEvent(name);
        WriteFailures().Worked();
    } catch (const AnalyticsWriteError& e) {
        WriteFailures().Failed(AnalyticsClient::sinkPath(), std::string("AnalyticsClient : ") + e.what());
    } catch (const std::exception& e) {
        Log::Info(std::string("AnalyticsClient : ") + e.what());
    } catch (...) {
        Log::Info("AnalyticsClient : unknown failure");
    }
}

}  // namespace sr
