#pragma once
// Sends named events to the analytics client. The client's failures never reach the caller:
// they go to the information log.
#include <string>

#include "engine/core/Component.h"

namespace sr {

class AnalyticsReporter : public Component {
public:
    static void LogEvent(const std::string& name);
};

}  // namespace sr
