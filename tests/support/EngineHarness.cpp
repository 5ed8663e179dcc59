/*
 * Boots the engine for one test and puts the process-wide state back afterwards. The constructor
 * starts log and trace capture, clears what an earlier test left in the scene, scheduler and
 * clock, and only then calls Init; the destructor undoes this around Shutdown. In between, input
 * is queued with Push and takes effect as frames run, and tests read the results from the log and
 * trace.
 */
#include "EngineHarness.h"

#include "engine/core/Document.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sr {

EngineOptions EngineHarness::Defaults() {
    EngineOptions o;
    o.headless = true;
    o.step = 1.0 / 60.0;
    o.seed = 1;
    o.seeded = true;
    return o;
}

EngineOptions EngineHarness::PhysicsPaced(int width, int height) {
    EngineOptions o = Defaults();
    o.step = 0.02;
    o.width = width;
    o.height = height;
    return o;
}

EngineHarness::EngineHarness(EngineOptions options) {
    // A folder named by the caller is kept, so a test can boot on settings it prepared.
    if (options.prefsDir.empty()) options.prefsDir = TempPath("prefs");
    Log::SetEcho(false);
    // Connected ahead of Init, so messages from booting are recorded too.
    m_logHandle = Log::OnMessage().Connect([this](LogLevel l, const std::string& t, const std::string&) {
        m_log.push_back({l, t});
    });
    Trace::ClearLines();
    Trace::Capture(true);
    Scene::Get().Clear();
    Scheduler::Clear();
    Time::timeScale(1);
    Time::fixedDeltaTime(0.02f);
    Engine::Get().Init(options);
}

namespace {
std::vector<Connection>& Kept() {
    static std::vector<Connection> kept;
    return kept;
}
}  // namespace

void EngineHarness::Keep(Connection c) { Kept().push_back(std::move(c)); }

EngineHarness::~EngineHarness() {
    // Dropped before Shutdown, so a test's own listeners are not called while the engine comes
    // down; the log listener stays until after it.
    Kept().clear();
    Engine::Get().Shutdown();
    Time::timeScale(1);
    Trace::Capture(false);
    Trace::ClearLines();
    SetFieldOverrides({});
    m_logHandle.Disconnect();
    Log::SetEcho(true);
}

void EngineHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void EngineHarness::Seconds(double s) {
    // The clock is a sum of rounded steps and may end a hair short of `s`; without the 1e-9 that
    // would cost an extra frame.
    double end = Time::unscaledTimeD() + s - 1e-9;
    while (Time::unscaledTimeD() < end) Frame();
}

std::vector<Entity*> EngineHarness::Spawn(std::string_view json, std::string source) {
    auto doc = Document::Parse(json, std::move(source));
    // A document that does not parse gives an empty list, so check it before taking element [0] if
    // the JSON may be bad.
    if (!doc) return {};
    return Instantiate(*doc);
}

void EngineHarness::LoadScene(std::string_view json, std::string name) {
    auto doc = Document::Parse(json, name);
    // The old scene stays and no frame runs when the document does not parse.
    if (!doc) return;
    Scene::Get().LoadScene(doc);
    Frame();
}

void EngineHarness::Tap(Vec2 at, int framesAfter) {
    Down(0, at.x, at.y);
    // The frame in between lets the engine see the finger down before it goes up.
    Frame();
    Up(0, at.x, at.y);
    Frames(framesAfter);
}

void EngineHarness::Push(InputEvent::Type t, int id, float x, float y) {
    InputEvent e;
    e.type = t;
    e.id = id;
    e.x = x;
    e.y = y;
    Engine::Get().PushInput(e);
}

int EngineHarness::CountLog(LogLevel level) const {
    int n = 0;
    for (auto& r : m_log) n += r.level == level;
    return n;
}

bool EngineHarness::LogContains(std::string_view text) const {
    for (auto& r : m_log)
        if (r.text.find(text) != std::string::npos) return true;
    return false;
}

const std::vector<std::string>& EngineHarness::trace() const { return Trace::Lines(); }

std::vector<std::string> EngineHarness::TraceEvents(std::string_view event) {
    std::vector<std::string> out;
    // This is a plain text search, so it relies on trace lines having no space after the colon.
    std::string key = "\"event\":\"" + std::string(event) + "\"";
    for (auto& l : Trace::Lines())
        if (l.find(key) != std::string::npos) out.push_back(l);
    return out;
}

}  // namespace sr
