#pragma once
// Boots the real engine headless for a test: fixed seed, fixed frame step, settings in a
// fresh temporary folder, log and trace captured. One harness at a time.
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "engine/app/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace sr {

struct LogRecord {
    LogLevel level;
    std::string text;
};

class EngineHarness {
public:
    static EngineOptions Defaults();
    // The defaults with frames that advance one physics step (0.02 s) each, on that screen.
    static EngineOptions PhysicsPaced(int width = 1024, int height = 768);
    explicit EngineHarness(EngineOptions options = Defaults());
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    void Frame() { Engine::Get().Frame(); }
    void Frames(int n);
    void Seconds(double s);  // frames until the unscaled clock has advanced by s

    // Instantiates an inline document ({"entities": [...]}) into the current scene.
    std::vector<Entity*> Spawn(std::string_view json, std::string source = "inline");
    // Replaces the scene with an inline document and runs the frame that loads it.
    void LoadScene(std::string_view json, std::string name = "test");

    void Down(int id, float x, float y) { Push(InputEvent::Type::Down, id, x, y); }
    void Move(int id, float x, float y) { Push(InputEvent::Type::Move, id, x, y); }
    void Up(int id, float x, float y) { Push(InputEvent::Type::Up, id, x, y); }
    void Back() { Push(InputEvent::Type::Back, 0, 0, 0); }
    // A finger down and up at a screen point, then `framesAfter` frames.
    void Tap(Vec2 at, int framesAfter = 1);

    // Holds a test's listener until the harness ends (tests are not entities to own one).
    static void Keep(Connection c);

    const std::vector<LogRecord>& log() const { return m_log; }
    int CountLog(LogLevel level) const;
    bool LogContains(std::string_view text) const;
    const std::vector<std::string>& trace() const;
    static std::vector<std::string> TraceEvents(std::string_view event);  // lines with that event
    const TempDir& tempDir() const { return m_temp; }
    std::string TempPath(std::string_view name) const { return (m_temp / name).string(); }

private:
    void Push(InputEvent::Type t, int id, float x, float y);
    std::vector<LogRecord> m_log;
    TempDir m_temp{"test"};
    Connection m_logHandle;
};

}  // namespace sr
