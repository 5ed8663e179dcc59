/*
 * Gathers log messages into two static lists and draws them in a debug window. A listener added in
 * Awake passes each message to HandleLog, which filters it by type, wraps it in a colour tag and
 * appends it through MyDebug::Add. MyDebug::OnGUI then draws the lists and trims them. Because the
 * lists are static, they outlive the component that filled them.
 */
#include "game/core/TestConsole.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugWindow.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(TestConsole);
SR_COMPONENT_NAMED(TestConsole::MyDebug, "TestConsole.MyDebug");

int32_t TestConsole::messagesNum = 100;
std::vector<std::string> TestConsole::MyDebug::names;
std::vector<std::string> TestConsole::MyDebug::messages;
bool TestConsole::MyDebug::isShow = false;

namespace {

const char* kBannerName = "调试测试程序";
Ref<TestConsole> g_placed;

const char* Flag(bool b) { return b ? "True" : "False"; }

}  // namespace

// --- TestConsole ---

void TestConsole::Reflect(Fields& f) {
    f("isError", isError);
    f("isLog", isLog);
    f("isWarning", isWarning);
    f("isException", isException);
    f.state("output", output);
    f.state("stack", stack);
}

TestConsole& TestConsole::Place() {
    // A second call returns the same console; once that one is destroyed the Ref is empty and a
    // new one is made.
    if (TestConsole* c = g_placed.get()) return *c;
    Entity* e = Entity::Create("TestConsole");
    e->DontDestroyOnLoad();
    TestConsole* c = e->AddComponent<TestConsole>();
    g_placed = c;
    return *c;
}

void TestConsole::Awake() {
    // Levels other than Error and Warning are handled as Log, so this listener does not produce
    // Exception or Assert.
    m_Listener = Log::OnMessage().Add(*this, [this](LogLevel level, const std::string& text, const std::string& trace) {
        HandleLog(text, trace, level == LogLevel::Error ? LogType::Error
                               : level == LogLevel::Warning ? LogType::Warning
                                                            : LogType::Log);
    });
    if (!GetComponent<MyDebug>()) entity().AddComponent<MyDebug>();
    // Added directly, past the type switches. On empty lists it becomes entry 0, the one OnGUI's
    // trimming spares.
    MyDebug::Add(kBannerName, std::string("已启动！") + "isLog : " + Flag(isLog) + "; isWarning : " + Flag(isWarning) +
                                  "; isError : " + Flag(isError) + "; isException : " + Flag(isException));
}

void TestConsole::OnDestroy() { Log::OnMessage().Remove(m_Listener); }

void TestConsole::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    // The last message is kept even when its type is switched off; the coloured form replaces it
    // only when it is listed.
    output = logString;
    stack = stackTrace;
    const char* tag = nullptr;
    bool listed = false;
    switch (type) {
        case LogType::Error: tag = "<color=#A90404FF>"; listed = isError; break;
        case LogType::Warning: tag = "<color=#0002FFFF>"; listed = isWarning; break;
        case LogType::Log: tag = "<color=#00FF2CFF>"; listed = isLog; break;
        case LogType::Exception: tag = "<color=#A90404FF>"; listed = isException; break;
        // Without a tag an assert is never listed, whatever the switches say.
        case LogType::Assert: break;
    }
    if (!tag || !listed) return;
    output = tag + logString + "</color>";
    stack = tag + stackTrace + "</color>";
    MyDebug::Add(output, stack);
}

// --- TestConsole.MyDebug ---

void TestConsole::MyDebug::Reflect(Fields& f) { f.state("ScrollPos", ScrollPos); }

// Both lists must grow and shrink together, since OnGUI reads messages[i] for each index of names.
void TestConsole::MyDebug::Add(const std::string& name, const std::string& message) {
    names.push_back(name);
    messages.push_back(message);
}

TestConsole::MyDebug::MyDebug() = default;
TestConsole::MyDebug::~MyDebug() = default;

void TestConsole::MyDebug::Awake() {
    // Latin and the banner's characters are enough for what the game logs.
    m_Window = std::make_unique<DebugWindow>(*this, "TestConsole", std::string(kBannerName) + "已启动！");
}

void TestConsole::MyDebug::OnDestroy() { m_Window.reset(); }

void TestConsole::MyDebug::OnGUI() {
    Engine& engine = Engine::Get();
    const float W = float(std::max(engine.screenWidth(), 1)), H = float(std::max(engine.screenHeight(), 1));
    // Below 720 pixels the rule would give 0 (no text at all): keep the smallest readable scale.
    const float k = std::max(1.f, std::floor(W / 720.f));
    // Sizes the scroll area: 10 entries give 10 * 250 + 300 = 2800. A negative limit is raised to
    // 0 before the cast, which would otherwise make it huge.
    const size_t shown = std::min(size_t(std::max(messagesNum, 0)), names.size());
    if (!m_Window || !m_Window->Begin({{0, 0}, {0.8f * W, 0.5f * H}, float(shown) * 250.f + 300.f, 0.55f})) return;
    // A position set from outside wins; otherwise the panel keeps its own (wheel, scroll bar).
    if (ScrollPos.x != m_Scrolled.x || ScrollPos.y != m_Scrolled.y) m_Window->scroll(ScrollPos);

    // Drops the oldest entry after the banner, one per pass: 130 entries with a limit of 100 need
    // 30 passes. The second test keeps begin() + 1 valid when the limit is 0.
    if (names.size() > size_t(std::max(messagesNum, 0)) && names.size() > 1) {
        names.erase(names.begin() + 1);
        messages.erase(messages.begin() + 1);
    }

    float y = 50;
    for (size_t i = 0; i < names.size(); ++i) {
        // The number is the place in the list, so entries are renumbered after a trim.
        const std::string text = " <" + std::to_string(i + 1) + "> " + names[i] + " : " + messages[i];
        y += m_Window->RichText(text, {0, y}, k * 10.f, k * 600.f);
    }
    // Both copies are left equal, so a difference at the next pass means ScrollPos was set from
    // outside.
    ScrollPos = m_Scrolled = m_Window->scroll();
    m_Window->End();
}

}  // namespace sr
