// Every log line reaches the trace as a "log" event.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace sr {
namespace {
class LogTrace final : public EngineSystem {
public:
    const char* name() const override { return "log trace"; }
    // Below Automation's -100, so it subscribes before that system can log anything.
    int order() const override { return -200; }
    bool Startup() override {
        // A zero handle means not subscribed; the check stops a second Startup from tracing every
        // line twice.
        if (!m_handle)
            m_handle = Log::OnMessage().Add([](LogLevel level, const std::string& text, const std::string&) {
                Trace::Emit("log", {{"level", Log::LevelName(level)}, {"text", text}});
            });
        return true;
    }
    void Shutdown() override {
        Log::OnMessage().Remove(m_handle);
        // Zeroed so that a later Startup subscribes again.
        m_handle = 0;
    }

private:
    uint64_t m_handle = 0;
};
}  // namespace
SR_ENGINE_SYSTEM(LogTrace);
}  // namespace sr
