// Every log line reaches the trace as a "log" event.
#include "engine/app/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace sr {
namespace {
class LogTrace final : public EngineSystem {
public:
    const char* name() const override { return "log trace"; }
    int order() const override { return -200; }
    bool Startup() override {
        // A second Startup without a Shutdown between keeps the first listener; connecting again
        // would put each log line in the trace twice.
        if (!m_listener.connected())
            m_listener = Log::OnMessage().Connect([](LogLevel level, const std::string& text, const std::string&) {
                Trace::Emit("log", {{"level", Log::LevelName(level)}, {"text", text}});
            });
        return true;
    }
    void Shutdown() override {
        // Ends the subscription made in Startup, so later log lines leave no event in the trace.
        m_listener.Disconnect();
    }

private:
    Connection m_listener;
};
}  // namespace
SR_ENGINE_SYSTEM(LogTrace);
}  // namespace sr
