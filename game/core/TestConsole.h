#pragma once
// The on-screen debug console: the engine's log messages, coloured by severity, in a scrolling
// panel over the game (the engine's DebugWindow). Placed only when the game starts with
// --console, so children never see it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class DebugWindow;

class TestConsole : public Component {
public:
    enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

    std::string output;  // the last message, coloured when accepted
    std::string stack;   // its stack trace, coloured when accepted
    bool isError = true, isLog = true, isWarning = true, isException = true;
    static int32_t messagesNum;  // most entries kept

    // The panel: entry i is names[i] with messages[i]; the first, the start banner, always stays.
    class MyDebug : public Component {
    public:
        static std::vector<std::string> names, messages;
        static bool isShow;  // kept for the designers; the console does not read it
        Vec2 ScrollPos;

        static void Add(const std::string& name, const std::string& message);

        MyDebug();
        ~MyDebug() override;
        void Awake() override;
        void OnDestroy() override;
        void OnGUI() override;
        void Reflect(Fields& f) override;

    private:
        std::unique_ptr<DebugWindow> m_Window;
        Vec2 m_Scrolled;  // where the panel was left last pass
    };

    // Puts one persistent console in the game (the --console start).
    static TestConsole& Place();

    void HandleLog(const std::string& logString, const std::string& stackTrace, LogType type);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    uint64_t m_Listener = 0;
};

}  // namespace sr
